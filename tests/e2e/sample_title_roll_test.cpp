// The sample title's staff roll at the story's end, played headless along the pond's way: its
// credits rising over the evening, the cross-fade into the night, the closing fade and the title
// screen after it, against reviewed frames; the roll's own music heard through the roll and
// fading out as it ends; the same input giving the same frames and sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "e2e_title.h"
#include "mix_analysis.h"
#include "platform/sound_file.h"
#include "sample_title_folder.h"
#include "sample_title_runs.h"

namespace {

const std::vector<GoldenShot> kRollShots = {
    {1900, "sample_roll_evening"},    // the first credits over the evening
    {2500, "sample_roll_crossfade"},  // the evening half faded into the night
    {3300, "sample_roll_night"},      // the last credits over the night
    {3900, "sample_roll_closing"},    // the last line held half-way up, everything fading out
    {4250, "sample_roll_title"},      // the title screen and its menu again
};
constexpr int kRollFrames = 4260;

constexpr uint32_t kRate = 44100;

size_t FrameOf(double seconds) {
  return static_cast<size_t>(seconds * kRate);
}

// The root mean square of `count` samples from `first`; 0 past the end.
double Rms(std::span<const int16_t> samples, size_t first, size_t count) {
  if (first >= samples.size()) return 0;
  count = std::min(count, samples.size() - first);
  double sum = 0;
  for (size_t i = first; i < first + count; ++i) sum += double(samples[i]) * samples[i];
  return count == 0 ? 0 : std::sqrt(sum / static_cast<double>(count));
}

// Where the roll's music begins, in seconds of the mix: after the evening's page is clicked on
// (frame 1580, about 26.3 s, Aki's voice cut), the scene goes dark for a second in silence and the
// roll starts its track. The title's music comes after such a silence too.
constexpr double kEveningClickedSeconds = 26.3;
constexpr double kSilenceBeforeTheRoll = 0.4;

class SampleTitleRoll : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyBuiltSampleTitle(title_.Folder());
    title_.SwitchLogsOn();
  }

  E2eTitle title_;
};

TEST_F(SampleTitleRoll, CreditsRiseOverCrossFadingBackgroundsAndTheTitleComesBack) {
  ProcessRun run = PlaySampleRun(title_, "roll", PondRouteInput(), kRollFrames, kRollShots);
  ASSERT_EQ(run.status, 0) << run.output;
  ExpectRunGoldens(title_, "roll", kRollShots);
  EXPECT_EQ(title_.LogLines("_LOG_SEQ.TXT"),
            (std::vector<std::string>{"_start", "ROOM", "PARK", "POND", "ENDING", "_START"}));
  EXPECT_EQ(title_.LogLines("_LOG_ERR.TXT"), std::vector<std::string>{});

  ASSERT_EQ(PlaySampleRun(title_, "again", PondRouteInput(), kRollFrames, kRollShots).status, 0);
  ExpectSameRuns(title_, "roll", title_, "again", kRollShots);
}

// Track 3 starts with the roll and is heard, as made, for as long as the roll lasts (longer than
// the other tracks, which the roll would play once); ROLLMODE 0 fades it out to silence before
// the title screen's music comes back.
TEST_F(SampleTitleRoll, TheRollsMusicPlaysThroughItAndFadesOutAsItEnds) {
  ASSERT_EQ(PlaySampleRun(title_, "roll", PondRouteInput(), kRollFrames, {}).status, 0);
  const std::vector<int16_t> mix = title_.MixLeft("roll/mix.wav");
  std::optional<DecodedSound> track =
      LoadSoundFile((BuiltSampleSounds() / "music/bgm03.wav").string());
  ASSERT_TRUE(track);
  ASSERT_EQ(track->channels, 1);

  const size_t start = FirstSound(
      mix, AfterSilence(mix, FrameOf(kEveningClickedSeconds), FrameOf(kSilenceBeforeTheRoll)));
  ASSERT_LT(start, mix.size());
  // The mix's level against the track's over the same stretch of the track, `seconds` long
  // from `from` seconds into it: the gain it is heard at.
  auto gain = [&](double from, double seconds) {
    const double made = Rms(track->samples, static_cast<size_t>(from * track->rate),
                            static_cast<size_t>(seconds * track->rate));
    return Rms(mix, start + FrameOf(from), FrameOf(seconds)) / made;
  };
  // The track's notes are half a second each: the roll ends in the first half second, after its
  // first half minute, heard at less than nine tenths of the gain it started at.
  const double full = gain(0, 8);
  double fade = 30;
  while (start + FrameOf(fade) < mix.size() && gain(fade, 0.5) > full * 0.9) fade += 0.5;
  ASSERT_LT(start + FrameOf(fade), mix.size());
  EXPECT_GT(fade, 32) << "the roll outlasts the title's other tracks";
  for (double s = 0; s + 1 < fade; s += 1) {
    EXPECT_NEAR(gain(s, 1), full, full * 0.03) << "the track as made, " << s << " s in";
  }

  // Then each half second quieter than the one before, down to silence within two seconds, and
  // the title's music some seconds later.
  double previous = full;
  for (double t = fade; t < fade + 2; t += 0.5) {
    const double now = gain(t, 0.5);
    EXPECT_LT(now, previous * 0.8) << t - fade << " s into the fade";
    previous = now;
  }
  EXPECT_LT(gain(fade + 2.5, 0.5), full / 100) << "silent after the fade";
  const size_t title_music =
      FirstSound(mix, AfterSilence(mix, start + FrameOf(fade), FrameOf(kSilenceBeforeTheRoll)));
  ASSERT_LT(title_music, mix.size());
  EXPECT_NEAR(static_cast<double>(title_music - start) / kRate - fade, 4, 1)
      << "the title's music comes after the roll's closing fade";
}

}  // namespace
