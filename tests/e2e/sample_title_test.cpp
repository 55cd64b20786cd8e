// The sample title of demo/ played headless along its whole route, as a player would: its scenes
// against reviewed frames, its script sequence, its voices, effects and music found in the mix
// where the script puts them, and a second run of the same input giving the same bytes, the
// screen shaken by random offsets included.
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
#include "platform/image_file.h"
#include "platform/sound_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 1700;
// The mix is compared at this rate: averaging keeps what lies below about 1 kHz, where the
// title's voices, knocks, wind and music have most of their energy.
constexpr int kCompareRate = 2205;

// Frames shown by the route below, each with its reviewed golden.
const struct {
  int frame;
  const char* golden;
} kShots[] = {
    {100, "sample_title_screen"},      // the title screen with its music
    {950, "sample_title_room"},        // three characters, the star and a full page
    {1000, "sample_title_park_wipe"},  // the wipe to the park, half-way
    {1050, "sample_title_park_face"},  // the cat, the face portrait and its page
};

// Frames of the screen shaking at the knock, by offsets the random generator draws.
constexpr int kShakeFrames[] = {205, 215, 225, 235};

std::string ShakeShot(int frame) {
  return "shake_" + std::to_string(frame) + ".png";
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A click on the title screen once its fade has ended, then one for each page of the story.
std::string RouteInput() {
  std::string input = "60 click left 640 300\n";
  for (int frame = 200; frame <= 1550; frame += 150) {
    input += std::to_string(frame) + " click left 640 300\n";
  }
  return input;
}

// The sample title built by demo/build.sh, and its sounds made again by demo/make_sounds.sh to
// be looked for in the mix.
class SampleTitle {
 public:
  SampleTitle() {
    ProcessRun build = title_.Run(
        "/bin/bash", {ZOLT_SOURCE_DIR "/demo/build.sh", ZOLT_BINARY_DIR, title_.Folder().string()});
    EXPECT_EQ(build.status, 0) << build.output;
    ProcessRun sounds = title_.Run("/bin/bash", {ZOLT_SOURCE_DIR "/demo/make_sounds.sh", "sounds"});
    EXPECT_EQ(sounds.status, 0) << sounds.output;
    std::ofstream(Work() / "route.txt") << RouteInput();
    title_.SwitchLogsOn();
  }

  fs::path Work() const { return title_.Folder().parent_path(); }
  E2eTitle* operator->() { return &title_; }

  // Plays the route's first `frames` frames with the shots they hold; shots and mix go under the
  // run's name.
  ProcessRun PlayRoute(const std::string& run, int frames = kFrames) const {
    fs::create_directories(Work() / run);
    std::vector<std::string> args = {"--headless", "--frames",    std::to_string(frames), "--input",
                                     "route.txt",  "--audio-out", run + "/mix.wav"};
    for (const auto& shot : kShots) {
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

 private:
  E2eTitle title_;
};

// Mono at kCompareRate, each value the mean of the samples it stands for.
std::vector<double> Reduce(const DecodedSound& sound) {
  size_t step = sound.rate / kCompareRate;
  size_t frames = sound.samples.size() / sound.channels;
  std::vector<double> out;
  for (size_t at = 0; at + step <= frames; at += step) {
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

TEST(SampleTitleRoute, ScenesSequenceAndSoundsAreWhereTheScriptPutsThem) {
  SampleTitle title;
  ProcessRun run = title.PlayRoute("first");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(title->LogLines("_LOG_SEQ.TXT"),
            (std::vector<std::string>{"_start", "ROOM", "PARK", "ENDING", "_START"}));

  for (const auto& shot : kShots) {
    SCOPED_TRACE(shot.golden);
    std::string png = ReadBytes(title.Work() / "first" / (std::string(shot.golden) + ".png"));
    std::optional<DecodedImage> frame =
        DecodeImageFile({reinterpret_cast<const uint8_t*>(png.data()), png.size()});
    ASSERT_TRUE(frame);
    PixelView view{reinterpret_cast<const uint8_t*>(frame->pixels.data()), frame->width,
                   frame->height, frame->width * 4};
    EXPECT_EQ(CompareWithGolden(GoldenPath(shot.golden), view), "");
  }

  std::optional<DecodedSound> mix = LoadSoundFile((title.Work() / "first/mix.wav").string());
  ASSERT_TRUE(mix);
  std::vector<double> reduced = Reduce(*mix);
  fs::path sounds = title.Work() / "sounds";
  // Each sound where the run was heard to start it, in seconds of the mix (script waits, fades
  // and voices cut by a click make this differ from frames / 60), and how clearly it stands out
  // of the music and whatever else plays then: the narrator and Ben in the park are quieter.
  const struct {
    const char* file;
    double seconds;
    double correlation;
    bool once = true;  // heard nowhere before; music and wind repeat themselves
  } placed[] = {
      {"music/bgm01.wav", 0.27, 0.7, false},   // the title's music
      {"voices/V_NAR01.ogg", 3.87, 0.35},      // the narrator's page
      {"effects/SE_KNOCK.ogg", 6.12, 0.8},     // the knock before "……誰か来たようだ。"
      {"voices/V_BEN01.ogg", 11.37, 0.6},      // Ben in the room
      {"voices/V_CHI01.ogg", 13.88, 0.6},      // Chi in the room
      {"music/bgm02.wav", 16.17, 0.9, false},  // the park's music
      {"effects/SE_WIND.ogg", 17.35, 0.25, false},  // the park's wind, a loop sound ...
      {"effects/SE_WIND.ogg", 21.35, 0.25, false},  // ... that starts again after its four seconds
      {"voices/V_AKI02.ogg", 17.48, 0.6},           // Aki sees the cat
      {"voices/V_BEN02.ogg", 19.18, 0.35},          // Ben in the park
      {"voices/V_CHI02.ogg", 21.82, 0.45},          // Chi in the park
  };
  for (const auto& sound : placed) {
    SCOPED_TRACE(sound.file);
    std::vector<double> source = SoundOf(sounds / sound.file);
    ASSERT_FALSE(source.empty());
    Match match = Find(reduced, source, sound.seconds - 0.25, sound.seconds + 0.25);
    EXPECT_GT(match.correlation, sound.correlation) << "at " << match.seconds << " s";
    if (!sound.once) continue;
    Match before = Find(reduced, source, 0, sound.seconds - 1);
    EXPECT_LT(before.correlation, match.correlation - 0.1) << "at " << before.seconds << " s";
  }
}

// The title screen, the narrator's page and the knock with its shake, twice.
TEST(SampleTitleRoute, TheSameInputPlaysTheSameFramesAndSound) {
  constexpr int kFirstScenes = 300;
  SampleTitle title;
  ASSERT_EQ(title.PlayRoute("first", kFirstScenes).status, 0);
  ASSERT_EQ(title.PlayRoute("second", kFirstScenes).status, 0);
  for (const auto& shot : kShots) {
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
