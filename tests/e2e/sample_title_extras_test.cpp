// The sample title's extras played headless as a player meets them: the story played by the pond
// to its evening marks its event pictures seen and its scenes reached in the system data; the
// next run reads them back and, from the title menu's おまけ, walks every page: the gallery (seen
// pictures in grey, the hill's still locked, the seen percentage), the
// picture viewer zoomed into the pond and panning up the night sky, a scene replayed and back on
// its page, the music room playing the chosen track, and the three friends arranged in the
// character viewer with their lines from the title's message file. Each against a reviewed
// frame, and the same input giving the same frames and sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "e2e_title.h"
#include "platform/sound_file.h"
#include "sample_title_folder.h"
#include "sample_title_runs.h"
#include "system_data_bits.h"

namespace {

// Places on the pages, as demo/scripts/_view.S gives them.
constexpr int kReplayTabX = 812, kMusicTabX = 984, kCharactersTabX = 1156, kTabY = 46;
constexpr int kLeftEntryX = 360, kRightEntryX = 920, kTopEntryY = 200, kLowerEntryY = 470;
constexpr int kSecondTrackY = 290;
// The character viewer's panel: the selectors' left and right arrows on rows 143 (character),
// 263 (face) and 323 (background); the standing positions' buttons; the text window's switch.
constexpr int kArrowLeftX = 933, kArrowRightX = 1183;
constexpr int kCharacterRowY = 143, kFaceRowY = 263, kBackgroundRowY = 323;
constexpr int kLeftPositionX = 965, kCentrePositionX = 1065, kRightPositionX = 1165;
constexpr int kPositionsY = 374;
constexpr int kTextSwitchY = 423, kHideX = 990, kBackX = 1140, kLowButtonsY = 472;

// The story by the pond, up to the staff roll after its evening.
constexpr int kStoryFrames = kEveningClickFrame + 120;

// The second run's tour of the pages; after the replay, the page as it was before.
constexpr int kTourFrames = 1420;
constexpr int kTrackClickFrame = 950;
const std::vector<GoldenShot> kTourShots = {
    {240, "sample_extras_gallery"},             // three seen in grey, the hill locked, 75 %
    {320, "sample_extras_viewer_zoomed"},       // the pond's wide view, zoomed in to actual size
    {425, "sample_extras_viewer_panned"},       // the way home, panning up into the night sky
    {525, "sample_extras_replay_page"},         // the replays: the pond's and the evening's open
    {540, "sample_extras_replay_caption"},      // the pond's replay lit, its caption below
    {750, "sample_extras_replay_running"},      // Ben's line by the pond, replayed
    {1000, "sample_extras_music_room"},         // track 2 chosen, pulsing with the play button
    {1260, "sample_extras_characters"},         // Ben, Aki and Chi in the park, Aki's lines
    {1300, "sample_extras_characters_hidden"},  // the controls hidden, the three spread out
    {1410, "sample_extras_back_to_omake"},      // the extras left: omake.S's menu again
};

const GoldenShot kPageBefore = {525, "sample_extras_replay_page"};
const GoldenShot kPageAfter = {860, "replay_over"};

std::vector<GoldenShot> TourShots() {
  std::vector<GoldenShot> shots = kTourShots;
  shots.push_back(kPageAfter);
  return shots;
}

std::string TourInput() {
  std::string input = ToTheExtras(80);
  // The gallery: the pond's two pictures, the second zoomed in by the wheel; then the way home,
  // its second picture panned by the pointer above the centre, closed by a right click.
  input += Move(250, kRightEntryX, kTopEntryY) + Click(260, kRightEntryX, kTopEntryY) +
           Click(290, kRightEntryX, kTopEntryY) + "300 wheel -1\n310 wheel -1\n" +
           Click(330, kRightEntryX, kTopEntryY) + Move(350, kRightEntryX, kLowerEntryY) +
           Click(360, kRightEntryX, kLowerEntryY) + Click(390, kRightEntryX, kLowerEntryY) +
           Move(420, 640, 200) + RightClick(440, 640, 200);
  // The replays: the pond's played and clicked through.
  input += Move(460, kReplayTabX, kTabY) + Click(470, kReplayTabX, kTabY) + Move(500, 640, 300) +
           Move(530, kLeftEntryX, kTopEntryY) + Click(550, kLeftEntryX, kTopEntryY) +
           Move(551, 640, 300) + Click(760, 640, 300);
  // The music room: track 2.
  input += Move(880, kMusicTabX, kTabY) + Click(890, kMusicTabX, kTabY) +
           Move(940, 640, kSecondTrackY) + Click(kTrackClickFrame, 640, kSecondTrackY) +
           Move(951, 640, 450);
  // The characters: Ben on the left, Chi on the right, Aki smiling in the centre, the park, the
  // lines; hidden, shown again, and back.
  input += Move(1060, kCharactersTabX, kTabY) + Click(1070, kCharactersTabX, kTabY) +
           Click(1120, kLeftPositionX, kPositionsY) + Click(1130, kArrowRightX, kCharacterRowY) +
           Click(1140, kArrowRightX, kCharacterRowY) + Click(1150, kArrowRightX, kFaceRowY) +
           Click(1160, kRightPositionX, kPositionsY) + Click(1170, kArrowLeftX, kCharacterRowY) +
           Click(1180, kCentrePositionX, kPositionsY) + Click(1190, kArrowRightX, kFaceRowY) +
           Click(1200, kArrowRightX, kBackgroundRowY) +
           Click(1210, kCentrePositionX, kTextSwitchY) + Move(1230, 700, 600) +
           Click(1270, kHideX, kLowButtonsY) + RightClick(1310, 700, 600) +
           Click(1330, kBackX, kLowButtonsY);
  return input;
}

// How closely the mix from `from` (44.1 kHz) follows the start of a 22.05 kHz track, at the best
// lag within a third of a second: the normalised correlation, 1 for the same wave at any volume.
double Likeness(const std::vector<int16_t>& mix, size_t from, const std::vector<int16_t>& track) {
  constexpr size_t kLength = 8820;  // 0.4 s of the track
  constexpr size_t kLags = 14700;
  double best = 0;
  for (size_t lag = 0; lag < kLags; ++lag) {
    double dot = 0, mix_energy = 0, track_energy = 0;
    for (size_t k = 0; k < kLength; ++k) {
      size_t at = from + lag + 2 * k;
      if (at >= mix.size()) return best;
      double m = mix[at];
      double t = track[k];
      dot += m * t;
      mix_energy += m * m;
      track_energy += t * t;
    }
    if (mix_energy > 0 && track_energy > 0)
      best = std::max(best, dot / std::sqrt(mix_energy * track_energy));
  }
  return best;
}

std::vector<int16_t> Track(const char* name) {
  std::optional<DecodedSound> track =
      LoadSoundFile((BuiltSampleSounds() / "music" / name).string());
  return track ? track->samples : std::vector<int16_t>{};
}

class SampleTitleExtras : public ::testing::Test {
 protected:
  void SetUp() override { CopyBuiltSampleTitle(title_.Folder()); }

  E2eTitle title_;
};

TEST_F(SampleTitleExtras, TheStoryUnlocksTheExtrasAndTheNextRunWalksEveryPage) {
  ProcessRun run = PlaySampleRun(title_, "story", PondRouteInput(), kStoryFrames, {});
  ASSERT_EQ(run.status, 0) << run.output;
  // The master list holds EV_CAT_1, EV_CAT_2, EV_POND_1, EV_POND_2, EV_LUNCH_1, EV_LUNCH_2,
  // EV_EVENING_1, EV_EVENING_2 in that order; the pond's and the evening's replays are reached.
  std::string data = title_.ReadFile("save/save00.sav");
  ASSERT_EQ(data.size(), kSystemDataSize);
  EXPECT_EQ(SetBits(data, kSeenFlagsAt, 16384), (std::vector<int>{0, 1, 2, 3, 6, 7}));
  std::vector<int> flags = SetBits(data, kGlobalFlagsAt, 1000);
  for (int flag : {201, 204, 998}) {
    EXPECT_NE(std::find(flags.begin(), flags.end(), flag), flags.end()) << flag;
  }
  for (int flag : {202, 203}) {
    EXPECT_EQ(std::find(flags.begin(), flags.end(), flag), flags.end()) << flag;
  }

  run = PlaySampleRun(title_, "tour", TourInput(), kTourFrames, TourShots());
  ASSERT_EQ(run.status, 0) << run.output;
  ExpectRunGoldens(title_, "tour", kTourShots);
  EXPECT_EQ(Differences(title_.Shot(RunShotName("tour", kPageAfter)),
                        title_.Shot(RunShotName("tour", kPageBefore))),
            0)
      << "the replay ends on the page it started from";

  // From the click on track 2 the music room plays track 2 from its start, not track 1.
  std::vector<int16_t> mix = title_.MixLeft("tour/mix.wav");
  const size_t click = static_cast<size_t>(kTrackClickFrame) * 44100 / 60;
  std::vector<int16_t> first = Track("bgm01.wav");
  std::vector<int16_t> second = Track("bgm02.wav");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_GT(Likeness(mix, click, second), 0.9);
  EXPECT_LT(Likeness(mix, click, first), 0.5);

  // The same tour again: the same frames and mix.
  ASSERT_EQ(PlaySampleRun(title_, "again", TourInput(), kTourFrames, TourShots()).status, 0);
  ExpectSameRuns(title_, "tour", title_, "again", TourShots());
}

}  // namespace
