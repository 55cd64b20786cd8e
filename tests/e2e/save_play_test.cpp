// A title saved by the quick-save key in one run and loaded by the quick-load key in the next:
// the page, its background and its music come back, and the script goes on after the saved line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_title.h"
#include "platform/sound_file.h"
#include "sound_fixtures.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kBackground1 = 0x204080;
constexpr uint32_t kBackground2 = 0x30A040;
constexpr uint32_t kBackground3 = 0xA03040;
constexpr uint32_t kRate = 22050;

uint32_t Pixel(const DecodedImage& picture, int x, int y) {
  return picture.pixels[static_cast<size_t>(y * picture.width + x)] & 0xFFFFFF;
}

int TextPixels(const DecodedImage& picture, uint32_t background) {
  int count = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) count += Pixel(picture, x, y) != background;
  }
  return count;
}

double Loudness(const DecodedSound& mix, double from, double to) {
  size_t first = static_cast<size_t>(from * mix.rate);
  size_t last = std::min(static_cast<size_t>(to * mix.rate), mix.Frames());
  double square = 0;
  for (size_t n = first; n < last; ++n) {
    double s = mix.samples[n * mix.channels];
    square += s * s;
  }
  return last > first ? std::sqrt(square / static_cast<double>(last - first)) : 0;
}

const char* const kThreePages =
    "!S1=1\n"
    "@BG BG01,0\n"
    "最初のページ。\n"
    "@MUSIC 1\n"
    "@BG BG02,0\n"
    "二ページ目。\n"
    "@MUSIC 0\n"
    "@BG BG03,0\n"
    "三ページ目。\n";

// Pictures BG01..BG03, music track 1 (20 s), the voice V01 (0.3 s) and the script `start`.
class SaveTitle {
 public:
  explicit SaveTitle(const char* start = kThreePages) {
    title_.WriteConfig(E2eTitle::DefaultFields() +
                       "text_window = 24, 30, 20, 3, 600, 120, 100, 40, 560, 100, 20, 10\n"
                       "default_volumes = 255, 255, 255, 255, 255\n"
                       "default_voice_volumes = 255\n"
                       "save_thumbnail = 40, 30, 0, 0\n"
                       "save_columns = 1\nsave_rows = 10\n"
                       "auto_save_page = 3\nquick_save_page = 2\n");
    title_.AddFlatPicture("BG01", 800, 600, kBackground1);
    title_.AddFlatPicture("BG02", 800, 600, kBackground2);
    title_.AddFlatPicture("BG03", 800, 600, kBackground3);
    title_.PackPictures();
    title_.WriteWork("bgm01.wav", WavBytes(kRate, 1, SineWave(kRate, 441, 8000, 20 * kRate)));
    EXPECT_EQ(title_.Tool("zlk", {"pack-music", "title/zt_bgm.zlk", "bgm01.wav"}).status, 0);
    title_.WriteWork("voices/V01.ogg",
                     WavBytes(kRate, 1, SineWave(kRate, 441, 8000, kRate * 3 / 10)));
    EXPECT_EQ(title_.Tool("zlk", {"pack-folder", "voices", "title/zt_cv.zlk"}).status, 0);
    title_.AddSource("_start", start);
    title_.PackScripts();
  }
  E2eTitle* operator->() { return &title_; }

 private:
  E2eTitle title_;
};

TEST(SavePlay, QuickSaveInOneRunIsQuickLoadedInTheNext) {
  SaveTitle title;
  // Page two with its music is saved, then play goes on to page three once the quick save's
  // toast, which takes every click for its 32 frames, has gone.
  title->WriteInput("20 click left 400 300\n50 key S\n90 click left 400 300\n");
  ProcessRun first = title->Play(
      {"--headless", "--frames", "120", "--input", "input.txt", "--shot", "110:first.png"});
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(Pixel(title->Shot("first.png"), 5, 5), kBackground3);
  EXPECT_EQ(title->ReadFile("save/save11.sav").size(), 100018u + 40 * 30 * 4);
  EXPECT_EQ(title->ReadFile("save/save00.sav").size(), 78629u);

  // The next run starts on page one without music; the quick load brings page two back with
  // its background and music, and a click goes on to page three.
  title->WriteInput("30 key L\n150 click left 400 300\n");
  ProcessRun second = title->Play({"--headless", "--frames", "200", "--input", "input.txt",
                                   "--audio-out", "mix.wav", "--shot", "20:before.png", "--shot",
                                   "120:loaded.png", "--shot", "190:after.png"});
  ASSERT_EQ(second.status, 0) << second.output;
  DecodedImage before = title->Shot("before.png");
  EXPECT_EQ(Pixel(before, 5, 5), kBackground1);
  DecodedImage loaded = title->Shot("loaded.png");
  EXPECT_EQ(Pixel(loaded, 5, 5), kBackground2);
  EXPECT_GT(TextPixels(loaded, kBackground2), 100) << "the saved page is shown again";
  EXPECT_EQ(Pixel(title->Shot("after.png"), 5, 5), kBackground3);

  std::ifstream in(title->Folder().parent_path() / "mix.wav", std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  auto mix = DecodeWav(bytes);
  ASSERT_TRUE(mix);
  EXPECT_LT(Loudness(*mix, 0.05, 0.45), 50) << "no music before the load";
  EXPECT_GT(Loudness(*mix, 1.0, 2.0), 3000) << "the saved music after it";
}

// A folder no file can be made in, whoever runs the test (permission bits do not stop root; a
// folder of sysfs refuses new files to everyone).
void MakeUnwritableFolder(const fs::path& folder) {
  fs::remove_all(folder);
  if (geteuid() == 0) {
    fs::create_directory_symlink("/sys", folder);
    return;
  }
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
}

constexpr size_t kSlotFileSize = 100018u + 40 * 30 * 4;
const char* const kQuickSaveOnPageTwo = "20 click left 400 300\n50 key S\n";

TEST(SavePlay, AFolderPathOutsideShiftJisKeepsItsSavesAndLoadsThem) {
  SaveTitle title;
  title->MoveFolder("café 🎮 这个");
  title->WriteInput(kQuickSaveOnPageTwo);
  ProcessRun first = title->Play({"--headless", "--frames", "80", "--input", "input.txt"});
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(title->ReadFile("save/save11.sav").size(), kSlotFileSize);
  EXPECT_EQ(title->ReadFile("save/save00.sav").size(), 78629u);
  for (const fs::directory_entry& entry : fs::directory_iterator(title->Work())) {
    if (entry.path() == title->Folder()) continue;
    EXPECT_FALSE(fs::exists(entry.path() / "save")) << entry;
  }

  title->WriteInput("30 key L\n");
  ProcessRun second = title->Play(
      {"--headless", "--frames", "130", "--input", "input.txt", "--shot", "120:loaded.png"});
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(Pixel(title->Shot("loaded.png"), 5, 5), kBackground2);
}

// A save folder that cannot be written sends every save to the user's data folder, as a
// read-only title folder does; a save that cannot be written there either is named on stderr.
TEST(SavePlay, AnUnwritableSaveFolderSavesInTheDataFolderAndNamesWhatItCannotWrite) {
  SaveTitle title;
  MakeUnwritableFolder(title->Folder() / "save");
  const fs::path fallback = title->Work() / "data/zolt/e2e/save";
  title->WriteInput(kQuickSaveOnPageTwo);
  ProcessRun first = title->Play({"--headless", "--frames", "80", "--input", "input.txt"});
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(first.output.find("cannot be written"), std::string::npos) << first.output;
  EXPECT_EQ(fs::file_size(fallback / "save11.sav"), kSlotFileSize);
  EXPECT_EQ(fs::file_size(fallback / "save00.sav"), 78629u);

  title->WriteInput("30 key L\n");
  ProcessRun second = title->Play(
      {"--headless", "--frames", "130", "--input", "input.txt", "--shot", "120:loaded.png"});
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(Pixel(title->Shot("loaded.png"), 5, 5), kBackground2);

  MakeUnwritableFolder(title->Work() / "data");
  title->WriteInput(kQuickSaveOnPageTwo);
  ProcessRun third = title->Play({"--headless", "--frames", "80", "--input", "input.txt"});
  EXPECT_EQ(third.status, 0) << third.output;
  for (const char* name : {"save00.sav cannot be written", "save11.sav cannot be written"}) {
    EXPECT_NE(third.output.find(name), std::string::npos) << third.output;
  }
}

// A title whose save folder holds links at the names the engine writes, leading out of the title:
// the quick save is made in the save folder, nothing is made through a link and no save file
// becomes one; the staged save that is a link is dropped, not taken.
TEST(SavePlay, LinksInTheSaveFolderAreNeverFollowed) {
  SaveTitle title;
  const fs::path save = title->Folder() / "save";
  const fs::path outside = title->Work() / "outside";
  fs::create_directories(save);
  fs::create_directories(outside);
  for (const char* name :
       {"save00.sav.tmp", "save00.sav.bak.tmp", "save11.sav.tmp", "save11.sav.new.tmp",
        "save21.sav.new.tmp", "save00.sav", "save11.sav"}) {
    fs::create_symlink(outside / name, save / name);
  }
  const fs::path staged = title->WriteWork("outside/staged", {'n', 'o', 't', ' ', 'a', ' ', 's'});
  fs::create_symlink(staged, save / "save11.sav.new");

  title->WriteInput(kQuickSaveOnPageTwo);
  ProcessRun run = title->Play({"--headless", "--frames", "80", "--input", "input.txt"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("save11.sav.new is not a whole save"), std::string::npos) << run.output;
  std::vector<std::string> made;
  for (const fs::directory_entry& entry : fs::directory_iterator(outside)) {
    made.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(made, std::vector<std::string>{"staged"});
  EXPECT_EQ(fs::file_size(staged), 7u);
  for (const fs::directory_entry& entry : fs::directory_iterator(save)) {
    EXPECT_TRUE(entry.is_regular_file() && !entry.is_symlink()) << entry.path();
  }
  EXPECT_EQ(fs::file_size(save / "save11.sav"), kSlotFileSize);
  EXPECT_EQ(fs::file_size(save / "save00.sav"), 78629u);
}

// A quick save whose slot file cannot be written is told in the message box, which waits for a
// key, in place of the toast; the stderr line names it too, and the key goes back to play.
TEST(SavePlay, AQuickSaveThatCannotBeWrittenIsToldInTheMessageBox) {
  SaveTitle title;
  fs::create_directories(title->Folder() / "save/save11.sav");
  title->WriteInput(std::string(kQuickSaveOnPageTwo) + "70 key Return\n");
  ProcessRun run = title->Play({"--headless", "--frames", "80", "--input", "input.txt", "--shot",
                                "51:box.png", "--shot", "80:after.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("save11.sav cannot be written (Is a directory); the save is lost"),
            std::string::npos)
      << run.output;
  // Three lines on an 800 x 600 screen: the grey box spans y 225..344, the first line at 255.
  DecodedImage box = title->Shot("box.png");
  EXPECT_EQ(Pixel(box, 400, 230), 0x808080u) << "the box";
  EXPECT_EQ(Pixel(box, 5, 5), 0u) << "on a cleared screen";
  int white = 0;
  for (int y = 255; y < 345; ++y) {
    for (int x = 0; x < box.width; ++x) white += Pixel(box, x, y) == 0xFFFFFFu;
  }
  EXPECT_GT(white, 300) << "its three lines";
  EXPECT_EQ(Pixel(title->Shot("after.png"), 5, 5), kBackground2) << "play goes on";
  EXPECT_TRUE(fs::is_directory(title->Folder() / "save/save11.sav"));
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Something other than a save at a quick-save slot (a folder, a link to nothing) that the ring
// would move a save onto: each quick save is told as not made and the ring stays as it was; no
// save is written over.
TEST(SavePlay, AQuickSaveTheRingCannotMakeRoomForIsToldAndOverwritesNoSave) {
  const std::vector<uint8_t> older = {'o', 'l', 'd', 'e', 'r'};
  for (const bool folder : {true, false}) {
    SCOPED_TRACE(folder ? "a folder" : "a link to nothing");
    SaveTitle title;
    const fs::path save = title->Folder() / "save";
    fs::create_directories(save);
    std::ofstream(save / "save11.sav", std::ios::binary)
        .write(reinterpret_cast<const char*>(older.data()),
               static_cast<std::streamsize>(older.size()));
    if (folder) {
      fs::create_directory(save / "save12.sav");
    } else {
      fs::create_symlink(save / "nowhere", save / "save12.sav");
    }
    title->WriteInput(std::string(kQuickSaveOnPageTwo) +
                      "60 key Return\n70 click left 400 300\n90 key S\n100 key Return\n");
    ProcessRun run = title->Play({"--headless", "--frames", "110", "--input", "input.txt", "--shot",
                                  "51:box.png", "--shot", "110:after.png"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Occurrences(run.output, "save12.sav cannot be written"), 2u) << run.output;
    EXPECT_EQ(Pixel(title->Shot("box.png"), 400, 230), 0x808080u) << "the message box";
    EXPECT_EQ(Pixel(title->Shot("after.png"), 5, 5), kBackground3) << "play goes on";
    EXPECT_TRUE(title->ReadFile("save/save11.sav") == std::string(older.begin(), older.end()))
        << "the older save stays";
    EXPECT_EQ(fs::is_directory(save / "save12.sav"), folder);
    EXPECT_EQ(fs::is_symlink(save / "save12.sav"), !folder);
    EXPECT_FALSE(fs::exists(fs::symlink_status(save / "save11.sav.new")));
  }
}

// A page with a voice and a click wait, shown whole and quick-saved in one run, is loaded in the
// next: it shows whole, its voice does not play again, and one click goes on to the next page.
TEST(SavePlay, ALoadedPageShowsWholeAndReplaysNothing) {
  SaveTitle title(
      "!S1=1\n"
      "@BG BG01,0\n"
      "「[cv V01]一つ目の道を[=]選んだ。」\n"
      "@BG BG02,0\n"
      "次のページ。\n");
  title->WriteInput("80 click left 400 300\n110 key S\n");
  ProcessRun first = title->Play({"--headless", "--frames", "130", "--input", "input.txt", "--shot",
                                  "60:waiting.png", "--shot", "120:whole.png"});
  ASSERT_EQ(first.status, 0) << first.output;
  const int waiting = TextPixels(title->Shot("waiting.png"), kBackground1);
  const int whole = TextPixels(title->Shot("whole.png"), kBackground1);
  ASSERT_GT(whole, waiting) << "the click showed the rest of the page";

  title->WriteInput("60 key L\n170 click left 400 300\n");
  ProcessRun second =
      title->Play({"--headless", "--frames", "210", "--input", "input.txt", "--audio-out",
                   "mix.wav", "--shot", "150:loaded.png", "--shot", "200:after.png"});
  ASSERT_EQ(second.status, 0) << second.output;
  DecodedImage loaded = title->Shot("loaded.png");
  EXPECT_EQ(Pixel(loaded, 5, 5), kBackground1);
  EXPECT_EQ(TextPixels(loaded, kBackground1), whole) << "the whole page";
  EXPECT_EQ(Pixel(title->Shot("after.png"), 5, 5), kBackground2) << "one click to the next page";

  std::ifstream in(title->Work() / "mix.wav", std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  auto mix = DecodeWav(bytes);
  ASSERT_TRUE(mix);
  EXPECT_GT(Loudness(*mix, 0.35, 0.6), 1000) << "the voice of the page the run starts on";
  EXPECT_LT(Loudness(*mix, 1.0, 3.0), 50) << "no voice after the load";
}

}  // namespace
