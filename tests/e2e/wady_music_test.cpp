// Music packed by `zlk pack-music` from WAV sines and played through the streamed-music player on
// the offline device, as long as a player would listen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "sound_fixtures.h"
#include "temp_dir.h"
#include "tool_run.h"
#include "wady_fixtures.h"

namespace {

constexpr uint32_t kRate = 24000;
constexpr double kHz = 440;  // whole periods in every loop below: 440 × 0.25 s = 110
constexpr int32_t kGain = -2;

struct LoopedTrack {
  const char* what;
  uint32_t seconds;
  uint32_t loop_start;
  uint32_t loop_end;
};

// Where in the source the n-th frame played comes from.
size_t SourceFrame(size_t n, const LoopedTrack& t) {
  if (n < t.loop_end) return n;
  return t.loop_start + (n - t.loop_end) % (t.loop_end - t.loop_start);
}

TEST(WadyMusic, LoopedSinesPlayThirtySecondsWithoutAGapOrAStepAtTheSeams) {
  const LoopedTrack tracks[] = {
      {"a loop of a quarter second", 5, kRate, kRate + kRate / 4},
      {"a loop ending at 2 s", 5, kRate, 2 * kRate},
      {"a loop ending at 10 s", 12, 3 * kRate, 10 * kRate},
  };
  TempDir dir;
  std::string arguments = "pack-music zt_bgm.zlk";
  std::vector<std::vector<int16_t>> sources;
  for (size_t i = 0; i < std::size(tracks); ++i) {
    const LoopedTrack& t = tracks[i];
    sources.push_back(SineWave(kRate, kHz, 16384, t.seconds * kRate));
    std::string name = "track" + std::to_string(i) + ".wav";
    dir.Write(name, WavBytes(kRate, 1, sources.back()));
    arguments +=
        " --loop " + std::to_string(t.loop_start) + ":" + std::to_string(t.loop_end) + " " + name;
  }
  ToolRun pack = RunTool(dir.Path(), ZOLT_BINARY_DIR "/zlk", arguments);
  ASSERT_EQ(pack.status, 0) << pack.output;

  for (size_t i = 0; i < std::size(tracks); ++i) {
    const LoopedTrack& t = tracks[i];
    SCOPED_TRACE(t.what);
    const std::vector<int16_t>& source = sources[i];
    WadyStage stage(dir.Path(), kRate);
    stage.Play(static_cast<int>(i + 1));
    stage.UpdateTo(30000);
    std::vector<int16_t> heard = stage.FinishLeft();
    ASSERT_GE(heard.size(), 30u * kRate);
    heard.resize(30 * kRate);

    // The coding error of the first pass bounds every later one.
    int coding_error = 0;
    for (size_t n = 0; n < t.loop_end; ++n)
      coding_error = std::max(coding_error, std::abs(heard[n] - Heard(source[n], kGain)));
    EXPECT_LE(coding_error, 511);
    for (size_t n = t.loop_end; n < heard.size(); ++n)
      ASSERT_LE(std::abs(heard[n] - Heard(source[SourceFrame(n, t)], kGain)), coding_error + 1)
          << "frame " << n;

    int seam_step = 0;
    int other_step = 0;
    const size_t loop = t.loop_end - t.loop_start;
    for (size_t n = 0; n + 1 < heard.size(); ++n) {
      const int step = std::abs(heard[n + 1] - heard[n]);
      const bool seam = n + 1 >= t.loop_end && (n + 1 - t.loop_end) % loop == 0;
      if (seam) {
        seam_step = std::max(seam_step, step);
      } else {
        other_step = std::max(other_step, step);
      }
    }
    EXPECT_LE(seam_step, other_step);
    RecordProperty("coding_error", coding_error);
  }
}

}  // namespace
