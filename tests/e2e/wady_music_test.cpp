// Music packed by `zlk pack-music` from WAV sines and played through the streamed-music player
// on the offline device as long as a player would listen: in the test's own process, and in a
// title played headless through MUSIC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_title.h"
#include "mix_analysis.h"
#include "platform/sound/sound_gain.h"
#include "platform/sound_file.h"
#include "sound_fixtures.h"
#include "temp_dir.h"
#include "tool_run.h"
#include "wady_fixtures.h"

namespace {

constexpr int32_t kGain = -2;  // the stream at full master and music volumes

// A sine of whole periods in its loop, a tone of its own so that a change of track shows.
struct LoopedTrack {
  const char* what;
  double hz;
  double seconds;
  double loop_start;  // seconds
  double loop_end;
};

const LoopedTrack kTracks[] = {
    {"a loop of a quarter second", 440, 5, 1, 1.25},
    {"a loop ending at 2 s", 300, 5, 1, 2},
    {"a loop ending at 10 s", 500, 12, 3, 10},
};

size_t Frames(double seconds, uint32_t rate) {
  return static_cast<size_t>(seconds * rate);
}

// The tracks as WAV sines in `dir`, packed there into zt_bgm.zlk by `zlk pack-music`; their
// sources.
std::vector<std::vector<int16_t>> PackTracks(const std::filesystem::path& dir, uint32_t rate) {
  std::string arguments = "pack-music zt_bgm.zlk";
  std::vector<std::vector<int16_t>> sources;
  for (size_t i = 0; i < std::size(kTracks); ++i) {
    const LoopedTrack& t = kTracks[i];
    sources.push_back(SineWave(rate, t.hz, 16384, Frames(t.seconds, rate)));
    std::string name = "track" + std::to_string(i) + ".wav";
    const std::vector<uint8_t> wav = WavBytes(rate, 1, sources.back());
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    arguments += " --loop " + std::to_string(Frames(t.loop_start, rate)) + ":" +
                 std::to_string(Frames(t.loop_end, rate)) + " " + name;
  }
  ToolRun pack = RunTool(dir, ZOLT_BINARY_DIR "/zlk", arguments);
  EXPECT_EQ(pack.status, 0) << pack.output;
  return sources;
}

// Thirty seconds heard from a track: after each jump it goes on as its source does, within the
// coding error of the first pass, and no step at a seam is larger than the largest elsewhere.
void ExpectSeamlessLoop(std::vector<int16_t> heard, const std::vector<int16_t>& source,
                        const LoopedTrack& t, uint32_t rate) {
  ASSERT_GE(heard.size(), 30u * rate);
  heard.resize(30 * rate);
  const size_t loop_start = Frames(t.loop_start, rate);
  const size_t loop_end = Frames(t.loop_end, rate);
  const size_t loop = loop_end - loop_start;
  auto source_frame = [&](size_t n) {
    return n < loop_end ? n : loop_start + (n - loop_end) % loop;
  };

  // The coding error of the first pass bounds every later one.
  int coding_error = 0;
  for (size_t n = 0; n < loop_end; ++n)
    coding_error = std::max(coding_error, std::abs(heard[n] - Heard(source[n], kGain)));
  EXPECT_LE(coding_error, 511);
  for (size_t n = loop_end; n < heard.size(); ++n)
    ASSERT_LE(std::abs(heard[n] - Heard(source[source_frame(n)], kGain)), coding_error + 1)
        << "frame " << n;

  int seam_step = 0;
  int other_step = 0;
  for (size_t n = 0; n + 1 < heard.size(); ++n) {
    const int step = std::abs(heard[n + 1] - heard[n]);
    const bool seam = n + 1 >= loop_end && (n + 1 - loop_end) % loop == 0;
    if (seam) {
      seam_step = std::max(seam_step, step);
    } else {
      other_step = std::max(other_step, step);
    }
  }
  EXPECT_LE(seam_step, other_step);
  testing::Test::RecordProperty("coding_error", coding_error);
}

TEST(WadyMusic, LoopedSinesPlayThirtySecondsWithoutAGapOrAStepAtTheSeams) {
  constexpr uint32_t kRate = 24000;
  TempDir dir;
  std::vector<std::vector<int16_t>> sources = PackTracks(dir.Path(), kRate);
  for (size_t i = 0; i < std::size(kTracks); ++i) {
    SCOPED_TRACE(kTracks[i].what);
    WadyStage stage(dir.Path(), kRate);
    stage.Play(static_cast<int>(i + 1));
    stage.UpdateTo(30000);
    ExpectSeamlessLoop(stage.FinishLeft(), sources[i], kTracks[i], kRate);
  }
}

// The same tracks in a title, each asked for by MUSIC and heard for thirty seconds before the
// next one replaces it, in the mix of a headless run.
TEST(WadyMusic, TracksOfATitlePlayThirtySecondsEachThroughMusic) {
  constexpr uint32_t kRate = 44100;  // the offline device's rate: the mix takes every sample
  E2eTitle title;
  title.WriteConfig(E2eTitle::DefaultFields() + "default_volumes = 255, 255, 255, 255, 255\n");
  std::vector<std::vector<int16_t>> sources = PackTracks(title.Work(), kRate);
  std::filesystem::rename(title.Work() / "zt_bgm.zlk", title.Folder() / "zt_bgm.zlk");
  std::string script;
  for (size_t i = 0; i < std::size(kTracks); ++i)
    script += "@MUSIC " + std::to_string(i + 1) + "\n@SLEEP 29000\n";
  title.AddSource("_start", script);
  title.PackScripts();
  ProcessRun run = title.Play({"--headless", "--frames", "5460", "--audio-out", "mix.wav"});
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream file(title.Work() / "mix.wav", std::ios::binary);
  auto mix = DecodeWav(std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {}));
  ASSERT_TRUE(mix && mix->rate == kRate && mix->channels == 2);
  const std::vector<int16_t> left = OneChannel(mix->samples, 2);

  // The first track starts with the mix; each later one where the one before departs from its
  // source by more than any coding error, on the millisecond grid where sounds change.
  size_t start = MillisecondFrame(MillisecondOf(FirstSound(left), kRate), kRate);
  for (size_t i = 0; i < std::size(kTracks); ++i) {
    const LoopedTrack& t = kTracks[i];
    SCOPED_TRACE(t.what);
    ASSERT_LE(start + 30 * kRate, left.size());
    ExpectSeamlessLoop({left.begin() + static_cast<ptrdiff_t>(start), left.end()}, sources[i], t,
                       kRate);
    const PlacedSound playing{std::span(sources[i]).first(Frames(t.loop_end, kRate)), start, true,
                              Frames(t.loop_start, kRate)};
    const size_t change =
        FirstMismatch(left, playing, DecibelGain(kGain), start, left.size() - start, 1024);
    EXPECT_GE(change, start + 30 * kRate);
    start = MillisecondFrame(MillisecondOf(change, kRate), kRate);
  }
}

}  // namespace
