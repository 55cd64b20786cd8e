// A title of plain-colour pictures, voices and music made from WAV files, packed by the tools and
// played headless with scripted clicks, as a player would see and hear it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_title.h"
#include "platform/image_file.h"
#include "platform/sound_file.h"
#include "sound_fixtures.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kBackground1 = 0x204080;
constexpr uint32_t kBackground2 = 0x30A040;
constexpr uint32_t kCharacter = 0xE02020;
constexpr int kCharacterWidth = 100;
constexpr int kCharacterHeight = 200;
constexpr uint32_t kRate = 22050;
// The voices are steady levels and the music a sine of whole periods in every window below, so
// a window's mean is the voice and what is left around it the music.
constexpr int16_t kVoice1Level = 6000;
constexpr int16_t kVoice2Level = -6000;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::vector<int16_t> Level(int16_t level, double seconds) {
  return std::vector<int16_t>(static_cast<size_t>(seconds * kRate), level);
}

// The title: pictures BG01, BG02 and CH01, voices V01 (3 s) and V02 (1 s), music track 1.
class CommandTitle {
 public:
  CommandTitle() {
    fs::path work = title_.Folder().parent_path();
    title_.WriteConfig(E2eTitle::DefaultFields() +
                       "text_window = 24, 30, 20, 3, 600, 120, 100, 40, 560, 100, 20, 10\n"
                       "default_volumes = 255, 255, 255, 255, 255\n"
                       "default_voice_volumes = 255\n");
    title_.AddFlatPicture("BG01", 800, 600, kBackground1);
    title_.AddFlatPicture("BG02", 800, 600, kBackground2);
    title_.AddFlatPicture("CH01", kCharacterWidth, kCharacterHeight, kCharacter);
    title_.PackPictures();
    fs::create_directories(work / "voices");
    WriteBytes(work / "voices/V01.ogg", WavBytes(kRate, 1, Level(kVoice1Level, 3)));
    WriteBytes(work / "voices/V02.ogg", WavBytes(kRate, 1, Level(kVoice2Level, 1)));
    Pack({"pack-folder", "voices", "title/zt_cv.zlk"});
    WriteBytes(work / "bgm01.wav", WavBytes(kRate, 1, SineWave(kRate, 441, 8000, 10 * kRate)));
    Pack({"pack-music", "title/zt_bgm.zlk", "bgm01.wav"});
    title_.SwitchLogsOn();
  }
  E2eTitle& operator*() { return title_; }
  E2eTitle* operator->() { return &title_; }

 private:
  void Pack(const std::vector<std::string>& args) {
    ProcessRun run = title_.Tool("zlk", args);
    ASSERT_EQ(run.status, 0) << run.output;
  }

  E2eTitle title_;
};

// Pixels neither the background nor the character: the message text.
int TextPixels(const DecodedImage& picture, uint32_t background) {
  int count = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      uint32_t p = ShotPixel(picture, x, y);
      if (p != background && p != kCharacter) ++count;
    }
  }
  return count;
}

struct Window {
  double mean;   // the voice
  double swing;  // root mean square around the mean: the music
};

Window Measure(const DecodedSound& mix, double from, double to) {
  size_t first = static_cast<size_t>(from * mix.rate);
  size_t last = static_cast<size_t>(to * mix.rate);
  double sum = 0;
  for (size_t n = first; n < last; ++n) sum += mix.samples[n * mix.channels];
  double mean = sum / static_cast<double>(last - first);
  double square = 0;
  for (size_t n = first; n < last; ++n) {
    double d = mix.samples[n * mix.channels] - mean;
    square += d * d;
  }
  return {mean, std::sqrt(square / static_cast<double>(last - first))};
}

// Page one shows with its voice; a click ends the page and the voice; after a pause a second
// voice plays, and page two waits for it to end; a second click jumps to the next script.
TEST(ScriptCommandsPlay, PagesVoicesMusicAndAJump) {
  CommandTitle title;
  title->AddSource("_start",
                   "@MUSIC 1\n"
                   "@BG BG01,0\n"
                   "@SET_SPR X,250\n"
                   "@SPR CH01,0\n"
                   "@CV V01\n"
                   "最初のページ。\n"
                   "@SLEEP 500\n"
                   "@CV V02\n"
                   "@UNTIL CV\n"
                   "二ページ目。\n"
                   "@JMP second\n");
  title->AddSource("second", "@BG BG02,0\n次のスクリプト。\n");
  title->PackScripts();
  title->WriteInput("30 click left 400 300\n170 click left 400 300\n");
  ProcessRun run =
      title->Play({"--headless", "--frames", "200", "--input", "input.txt", "--audio-out",
                   "mix.wav", "--shot", "20:page1.png", "--shot", "100:between.png", "--shot",
                   "140:page2.png", "--shot", "195:second.png"});
  ASSERT_EQ(run.status, 0) << run.output;

  DecodedImage page1 = title->Shot("page1.png");
  EXPECT_EQ(ShotPixel(page1, 5, 5), kBackground1);
  // The character stands at the layout cell SET_SPR wrote, on the bottom of the screen.
  EXPECT_EQ(ShotPixel(page1, 250 - kCharacterWidth / 2, 599), kCharacter);
  EXPECT_EQ(ShotPixel(page1, 250 + kCharacterWidth / 2 - 1, 600 - kCharacterHeight), kCharacter);
  EXPECT_EQ(ShotPixel(page1, 250 - kCharacterWidth / 2 - 1, 599), kBackground1);
  EXPECT_EQ(ShotPixel(page1, 250, 600 - kCharacterHeight - 1), kBackground1);
  EXPECT_GT(TextPixels(page1, kBackground1), 100);
  EXPECT_EQ(TextPixels(title->Shot("between.png"), kBackground1), 0)
      << "page two waits for the second voice";
  EXPECT_GT(TextPixels(title->Shot("page2.png"), kBackground1), 100);
  DecodedImage second = title->Shot("second.png");
  EXPECT_EQ(ShotPixel(second, 5, 5), kBackground2);
  EXPECT_EQ(ShotPixel(second, 250, 599), kBackground2) << "the jump cleared the characters";
  EXPECT_EQ(title->LogLines("_LOG_SEQ.TXT"), (std::vector<std::string>{"_start", "SECOND"}));

  auto mix = DecodeWav(ReadBytes(title->Folder().parent_path() / "mix.wav"));
  ASSERT_TRUE(mix);
  ASSERT_GE(mix->Frames(), static_cast<size_t>(3.2 * mix->rate));
  // Music and the first voice start together in frame 1; the click at frame 30 (0.5 s on)
  // stops the voice; the second starts after the 500 ms pause and plays its 1 s.
  size_t onset = 0;
  while (onset < mix->Frames() && mix->samples[onset * mix->channels] == 0) ++onset;
  double start = static_cast<double>(onset) / mix->rate;
  ASSERT_GE(mix->Frames(), static_cast<size_t>((start + 3.0) * mix->rate));
  struct Expect {
    double from, to;
    double voice;
  };
  for (Expect e : {Expect{0.05, 0.45, kVoice1Level}, Expect{0.55, 1.0, 0},
                   Expect{1.1, 2.0, kVoice2Level}, Expect{2.15, 3.0, 0}}) {
    Window w = Measure(*mix, start + e.from, start + e.to);
    EXPECT_NEAR(w.mean, e.voice, std::abs(e.voice) * 0.1 + 50) << e.from;
    EXPECT_GT(w.swing, 3000) << "music at " << e.from;
  }
}

// A script file dropped on the window while a character moves waits for the move; then the
// dropped script starts from its beginning. The move runs its frames inside frame 1, and the drop
// arrives with that frame's input.
TEST(ScriptCommandsPlay, AFileDroppedDuringAMoveIsTakenAfterIt) {
  CommandTitle title;
  title->AddSource("_start",
                   "@BG BG01,0\n"
                   "@SPR CH01,0\n"
                   "@MOV_SPR 0,1000,200,0\n"
                   "@BG BG02,0\n"
                   "続き。\n");
  title->AddSource("dropped", "@SPR CH01,0\n落とされたスクリプト。\n");
  title->PackScripts();
  title->WriteInput("1 drop /home/p/scripts/dropped.s\n");
  ProcessRun run = title->Play({"--headless", "--frames", "10", "--input", "input.txt", "--shot",
                                "1:moved.png", "--shot", "8:dropped.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  DecodedImage moved = title->Shot("moved.png");
  EXPECT_EQ(ShotPixel(moved, 5, 5), kBackground1);
  EXPECT_EQ(ShotPixel(moved, 400 + 200, 599), kCharacter) << "the move ended before the drop";
  EXPECT_EQ(ShotPixel(moved, 400, 599), kBackground1);
  DecodedImage dropped = title->Shot("dropped.png");
  EXPECT_EQ(ShotPixel(dropped, 5, 5), kBackground1) << "BG02 after the move never shown";
  EXPECT_EQ(ShotPixel(dropped, 400, 599), kCharacter) << "the dropped script ran from its start";
  EXPECT_EQ(title->LogLines("_LOG_SEQ.TXT"), (std::vector<std::string>{"_start", "DROPPED"}));
}

}  // namespace
