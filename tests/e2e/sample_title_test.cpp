// The sample title of demo/ played headless as a player would: the route to the pond that
// quick-saves on the way, and the continue from that save up the hill; their scenes against
// reviewed frames, their script sequences, the voices, effects and music found in the mix where
// the script puts them, and a second run of the same input giving the same bytes, the screen
// shaken by random offsets included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_title.h"
#include "golden_frame.h"
#include "input_lines.h"
#include "platform/image_file.h"
#include "platform/sound_file.h"
#include "sample_title_folder.h"

namespace {

namespace fs = std::filesystem;

// The route to the pond: the menu's first item, every page clicked on, a quick save by its
// button on Ben's page in the park, and the first option of the choice.
constexpr int kPondFrames = 1700;
// The next click comes 40 frames later, after the toast that takes every click for 32 frames.
constexpr int kQuickSaveFrame = 1090;
// The route that continues from the quick save and takes the choice's second option.
constexpr int kContinueFrames = 1167;
// The compared mix runs at this rate: averaging keeps what lies below about 1 kHz, where the
// title's voices, knocks, wind and music have most of their energy.
constexpr int kCompareRate = 2205;

struct Shot {
  int frame;
  const char* golden;
};

// Frames the routes show, each with its reviewed golden.
const Shot kPondShots[] = {
    {85, "sample_title_menu"},           // the title's menu, its first item lit under the pointer
    {800, "sample_title_room"},          // three characters, the star and a full page
    {850, "sample_title_park_wipe"},     // the column wipe to the park, half-way
    {950, "sample_title_park_face"},     // the cat, the face portrait and its page
    {1250, "sample_title_choice"},       // the question with its two options
    {1300, "sample_title_pond_circle"},  // the circle opening on the pond
};
const Shot kContinueShots[] = {
    {125, "sample_title_loaded"},  // the quick save back: Ben's page in the park
    {450, "sample_title_hill"},    // the other option: the hill
};

// Frames of the screen shaking at the knock, by offsets the random generator draws.
constexpr int kShakeFrames[] = {235, 245, 255, 265};

std::string ShakeShot(int frame) {
  return "shake_" + std::to_string(frame) + ".png";
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string PondInput() {
  std::string input = "80 move 640 450\n" + Click(90, 640, 450);
  for (int frame = 230; frame <= 1130; frame += 150) {
    if (frame > kQuickSaveFrame && frame - 150 < kQuickSaveFrame) {
      input += Click(kQuickSaveFrame, 912, 679);  // the window's quick save button
    }
    input += Click(frame, 640, 300);
  }
  return input + Click(1280, 640, 204) + Click(1430, 640, 300) + Click(1580, 640, 300);
}

std::string ContinueInput() {
  return "80 move 640 530\n" + Click(90, 640, 530) + Click(200, 640, 300) + Click(300, 640, 280) +
         Click(450, 640, 300) + Click(600, 640, 300);
}

// The sample title as the build made it, and the sounds it was made from, to be looked for in
// the mix.
class SampleTitle {
 public:
  SampleTitle() {
    CopyBuiltSampleTitle(title_.Folder());
    std::ofstream(Work() / "pond.txt") << PondInput();
    std::ofstream(Work() / "continue.txt") << ContinueInput();
    title_.SwitchLogsOn();
  }

  fs::path Work() const { return title_.Folder().parent_path(); }
  E2eTitle* operator->() { return &title_; }

  // Plays `frames` frames of a route's input with the shots they hold; shots and mix go under the
  // run's name.
  template <size_t N>
  ProcessRun Play(const std::string& run, const std::string& input, int frames,
                  const Shot (&shots)[N]) const {
    fs::create_directories(Work() / run);
    std::vector<std::string> args = {"--headless", "--frames",    std::to_string(frames), "--input",
                                     input,        "--audio-out", run + "/mix.wav"};
    for (const Shot& shot : shots) {
      if (shot.frame > frames) continue;
      args.insert(args.end(),
                  {"--shot", std::to_string(shot.frame) + ":" + run + "/" + shot.golden + ".png"});
    }
    for (int frame : kShakeFrames) {
      args.insert(args.end(),
                  {"--shot", std::to_string(frame) + ":" + run + "/" + ShakeShot(frame)});
    }
    return title_.Play(args);
  }

  template <size_t N>
  void ExpectGoldens(const std::string& run, const Shot (&shots)[N]) const {
    for (const Shot& shot : shots) {
      SCOPED_TRACE(shot.golden);
      std::string png = ReadBytes(Work() / run / (std::string(shot.golden) + ".png"));
      std::optional<DecodedImage> frame =
          DecodeImageFile({reinterpret_cast<const uint8_t*>(png.data()), png.size()});
      ASSERT_TRUE(frame);
      PixelView view{reinterpret_cast<const uint8_t*>(frame->pixels.data()), frame->width,
                     frame->height, frame->width * 4};
      EXPECT_EQ(CompareWithGolden(GoldenPath(shot.golden), view), "");
    }
  }

 private:
  E2eTitle title_;
};

// Mono at kCompareRate, each value the mean of the samples it stands for, from frame `first`.
std::vector<double> Reduce(const DecodedSound& sound, size_t first = 0) {
  size_t step = sound.rate / kCompareRate;
  size_t frames = sound.samples.size() / sound.channels;
  std::vector<double> out;
  for (size_t at = first; at + step <= frames; at += step) {
    double sum = 0;
    for (size_t n = at; n < at + step; ++n) {
      for (size_t c = 0; c < sound.channels; ++c) sum += sound.samples[n * sound.channels + c];
    }
    out.push_back(sum / static_cast<double>(step * sound.channels));
  }
  return out;
}

struct Match {
  double seconds;      // where the sound starts in the mix
  double correlation;  // normalised, 1 for the sound alone at full level
};

// Where the sound starts to be heard: its first value above a tenth of its peak.
size_t Onset(const std::vector<double>& sound) {
  double peak = 0;
  for (double v : sound) peak = std::max(peak, std::abs(v));
  size_t at = 0;
  while (at < sound.size() && std::abs(sound[at]) < peak / 10) ++at;
  return at;
}

// The best place of the sound's first second from its onset in the mix between two times;
// `seconds` is given for the sound's start.
Match Find(const std::vector<double>& mix, const std::vector<double>& sound, double from,
           double to) {
  size_t onset = Onset(sound);
  size_t length = std::min(sound.size() - onset, size_t{kCompareRate});
  const double* part = sound.data() + onset;
  double sound_energy = 0;
  for (size_t i = 0; i < length; ++i) sound_energy += part[i] * part[i];
  Match best{0, -1};
  if (mix.size() < length) return best;
  size_t first = static_cast<size_t>(std::max(from, 0.0) * kCompareRate) + onset;
  size_t last = std::min(static_cast<size_t>(to * kCompareRate) + onset, mix.size() - length);
  for (size_t lag = first; lag < last; ++lag) {
    double product = 0;
    double mix_energy = 0;
    for (size_t i = 0; i < length; ++i) {
      product += mix[lag + i] * part[i];
      mix_energy += mix[lag + i] * mix[lag + i];
    }
    double correlation = product / std::sqrt(sound_energy * mix_energy + 1e-9);
    if (correlation > best.correlation) {
      best = {double(lag - onset) / kCompareRate, correlation};
    }
  }
  return best;
}

std::vector<double> SoundOf(const fs::path& file) {
  std::optional<DecodedSound> sound = LoadSoundFile(file.string());
  EXPECT_TRUE(sound) << file;
  return sound ? Reduce(*sound) : std::vector<double>{};
}

// A sound where a run was heard to start it, in seconds of the mix (script waits, fades and
// voices cut by a click make this differ from frames / 60), and how clearly it stands out of the
// music and whatever else plays then.
struct Placed {
  const char* file;
  double seconds;
  double correlation;
  bool once = true;  // heard nowhere before; music and wind repeat themselves
};

// The best match over every way the mix's frames can be grouped: at kCompareRate a shift of a
// few frames turns what lies near 1 kHz far enough to weaken the match.
Match FindAtAnyGrouping(const DecodedSound& mix, const std::vector<std::vector<double>>& groupings,
                        const std::vector<double>& sound, double from, double to) {
  Match best{0, -1};
  for (size_t first = 0; first < groupings.size(); ++first) {
    double offset = static_cast<double>(first) / mix.rate;
    Match match = Find(groupings[first], sound, from - offset, to - offset);
    if (match.correlation > best.correlation) best = {match.seconds + offset, match.correlation};
  }
  return best;
}

template <size_t N>
void ExpectPlaced(const fs::path& mix_file, const fs::path& sounds, const Placed (&placed)[N]) {
  std::optional<DecodedSound> mix = LoadSoundFile(mix_file.string());
  ASSERT_TRUE(mix);
  std::vector<std::vector<double>> groupings;
  for (size_t first = 0; first < mix->rate / kCompareRate; ++first)
    groupings.push_back(Reduce(*mix, first));
  for (const Placed& sound : placed) {
    SCOPED_TRACE(sound.file);
    std::vector<double> source = SoundOf(sounds / sound.file);
    ASSERT_FALSE(source.empty());
    Match match =
        FindAtAnyGrouping(*mix, groupings, source, sound.seconds - 0.25, sound.seconds + 0.25);
    EXPECT_GT(match.correlation, sound.correlation) << "at " << match.seconds << " s";
    if (!sound.once) continue;
    Match before = Find(groupings[0], source, 0, sound.seconds - 1);
    EXPECT_LT(before.correlation, match.correlation - 0.1) << "at " << before.seconds << " s";
  }
}

fs::path SaveFile(const SampleTitle& title, int slot) {
  char name[16];
  std::snprintf(name, sizeof name, "save%02d.sav", slot);
  return title.Work() / "title" / "save" / name;
}

// The first slots of the configuration's auto-save page 9 and quick-save page 10, six a page.
constexpr int kAutoSaveSlot = 49;
constexpr int kQuickSaveSlot = 55;

TEST(SampleTitleRoute, ThePondRouteQuickSavesAndSoundsAreWhereTheScriptPutsThem) {
  SampleTitle title;
  ProcessRun run = title.Play("pond", "pond.txt", kPondFrames, kPondShots);
  ASSERT_EQ(run.status, 0) << run.output;
  // The route ends in the staff roll, before the title screen comes back.
  EXPECT_EQ(title->LogLines("_LOG_SEQ.TXT"),
            (std::vector<std::string>{"_start", "ROOM", "PARK", "POND", "ENDING"}));
  EXPECT_EQ(title->LogLines("_LOG_ERR.TXT"), std::vector<std::string>{});
  title.ExpectGoldens("pond", kPondShots);
  EXPECT_TRUE(fs::exists(SaveFile(title, kQuickSaveSlot))) << "the quick save";
  EXPECT_TRUE(fs::exists(SaveFile(title, kAutoSaveSlot))) << "the auto-save at the choice";

  // The narrator and Ben in the park are quieter than the music.
  const Placed placed[] = {
      {"music/bgm01.wav", 0.02, 0.7, false},   // the title's music
      {"voices/V_NAR01.ogg", 1.78, 0.35},      // the narrator's page
      {"effects/SE_KNOCK.ogg", 3.87, 0.8},     // the knock before "……誰か来たようだ。"
      {"voices/V_BEN01.ogg", 9.12, 0.6},       // Ben in the room
      {"voices/V_CHI01.ogg", 11.63, 0.6},      // Chi in the room
      {"music/bgm02.wav", 13.92, 0.9, false},  // the park's music
      {"effects/SE_WIND.ogg", 15.10, 0.25, false},  // the park's wind, a loop sound ...
      {"effects/SE_WIND.ogg", 19.10, 0.25, false},  // ... that starts again after its four seconds
      {"voices/V_AKI02.ogg", 15.23, 0.6},           // Aki sees the cat
      {"voices/V_BEN02.ogg", 16.93, 0.35},          // Ben in the park
      {"voices/V_CHI02.ogg", 19.60, 0.45},          // Chi asks the way
      {"voices/V_BEN03.ogg", 22.35, 0.45},          // Ben at the pond
  };
  ExpectPlaced(title.Work() / "pond/mix.wav", BuiltSampleSounds(), placed);
}

// The menu's second item loads the quick save of the pond route: the park's page, its music
// and wind come back, and the choice's second option leads up the hill, where the battle with the
// crow, started from Chi's hint and played without input, is lost.
TEST(SampleTitleRoute, TheQuickSaveContinuesUpTheHill) {
  SampleTitle title;
  ASSERT_EQ(title.Play("pond", "pond.txt", kQuickSaveFrame + 10, kPondShots).status, 0);
  ASSERT_TRUE(fs::exists(SaveFile(title, kQuickSaveSlot)));
  ProcessRun run = title.Play("continue", "continue.txt", kContinueFrames, kContinueShots);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(title->LogLines("_LOG_SEQ.TXT"),
            (std::vector<std::string>{"_start", "PARK", "HILL", "HILL_LOST"}));
  EXPECT_EQ(title->LogLines("_LOG_ERR.TXT"), std::vector<std::string>{});
  title.ExpectGoldens("continue", kContinueShots);

  const Placed placed[] = {
      {"music/bgm02.wav", 1.52, 0.9, false},       // the park's music, as saved
      {"effects/SE_WIND.ogg", 1.52, 0.25, false},  // and its wind
      {"voices/V_CHI02.ogg", 4.00, 0.45},          // Chi asks the way again
      {"voices/V_AKI04.ogg", 6.18, 0.6},           // Aki on the hill
      {"voices/V_CHI04.ogg", 7.52, 0.6},           // Chi's hint before the battle
  };
  ExpectPlaced(title.Work() / "continue/mix.wav", BuiltSampleSounds(), placed);
}

// The title's menu, the narrator's page and the knock with its shake, twice.
TEST(SampleTitleRoute, TheSameInputPlaysTheSameFramesAndSound) {
  constexpr int kFirstScenes = 300;
  SampleTitle title;
  ASSERT_EQ(title.Play("first", "pond.txt", kFirstScenes, kPondShots).status, 0);
  ASSERT_EQ(title.Play("second", "pond.txt", kFirstScenes, kPondShots).status, 0);
  for (const Shot& shot : kPondShots) {
    if (shot.frame > kFirstScenes) continue;
    std::string name = std::string(shot.golden) + ".png";
    EXPECT_EQ(ReadBytes(title.Work() / "first" / name), ReadBytes(title.Work() / "second" / name))
        << name;
  }
  std::vector<std::string> shaken;
  for (int frame : kShakeFrames) {
    std::string first = ReadBytes(title.Work() / "first" / ShakeShot(frame));
    EXPECT_EQ(first, ReadBytes(title.Work() / "second" / ShakeShot(frame))) << ShakeShot(frame);
    if (std::find(shaken.begin(), shaken.end(), first) == shaken.end()) shaken.push_back(first);
  }
  EXPECT_GT(shaken.size(), 2u) << "the screen shakes in those frames";
  std::string mix = ReadBytes(title.Work() / "first/mix.wav");
  EXPECT_GT(mix.size(), 44u * 1000);
  EXPECT_TRUE(mix == ReadBytes(title.Work() / "second/mix.wav")) << "the mixes differ";
}

}  // namespace
