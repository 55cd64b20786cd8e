// The sample title's system screens, symbols, battle and movies played headless as a player
// meets them: the backlog's page-back and its list replaying a voice, the right-click popup, the
// save screen saving, copying, moving and deleting with its dialog, the load screen bringing a
// save back in the same run and in the next one, the quick save's toast, the exit and
// back-to-title dialogs in the title's own words, the menu bar in full screen, the player's name
// asked for and said, the evening's emotion symbols, and the battle on the hill won and lost,
// each way on with its movie; each against a reviewed frame, and the same input giving the same
// frames and sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/sjis.h"
#include "e2e_title.h"
#include "platform/sound_file.h"
#include "sample_title_folder.h"
#include "sample_title_runs.h"

namespace {

// Places on the screens, as demo/config.txt and the maker lay them out.
constexpr int kFirstPanelX = 350, kFirstPanelY = 215;  // the save screen's slot 1
constexpr int kSecondPanelX = 930;                     // slot 2, beside it
constexpr int kThirdPanelY = 365;                      // slot 3, below slot 1
constexpr int kButtonsY = 665;
constexpr int kDeleteX = 150, kCopyX = 310, kMoveX = 470, kCloseX = 1130;
constexpr int kDialogButtonsY = 432;
constexpr int kYesX = 500, kNoX = 780;

// Two copies of the built title: a run leaves read pages, settings and saves behind, so runs
// that are compared start from copies of their own.
class SampleTitleScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyBuiltSampleTitle(title_.Folder());
    CopyBuiltSampleTitle(other_.Folder());
  }

  // A file a run wrote, as bytes.
  static std::string ReadBytes(const E2eTitle& title, const std::string& name) {
    std::ifstream in(title.Work() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  E2eTitle title_;
  E2eTitle other_;
};

// The backlog: the wheel turns back to Aki's page and forward again, the popup's "ログ" opens
// the list and its voice button beside Aki's row replays her voice.
const std::vector<GoldenShot> kBacklogShots = {
    {590, "sample_screens_bens_page"},     // the room's fourth page, Ben's
    {615, "sample_screens_page_back"},     // one page back: Aki's, its text in the read colour
    {690, "sample_screens_popup"},         // the right-click popup at the pointer
    {740, "sample_screens_backlog_list"},  // the list over the dimmed scene, its voice buttons
};
constexpr int kBacklogFrames = 1000;
constexpr int kReplayFrame = 760;

std::string BacklogInput(bool replay) {
  std::string input = ToBensPage() + "600 wheel 1\n640 wheel -1\n680 click right 400 200\n" +
                      "700 move 400 270\n" + Click(705, 400, 270);  // the popup's fourth row
  if (replay) input += Click(kReplayFrame, 94, 344);                // Aki's row
  return input + "990 click right 640 360\n";
}

// The frame range, as samples of the mix, where two mixes differ; nullopt when they are equal.
std::optional<std::pair<size_t, size_t>> DifferingRange(const std::vector<int16_t>& a,
                                                        const std::vector<int16_t>& b) {
  std::optional<std::pair<size_t, size_t>> range;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (std::abs(a[i] - b[i]) <= 1) continue;
    if (!range) range = std::pair{i, i};
    range->second = i;
  }
  return range;
}

TEST_F(SampleTitleScreens, TheBacklogPagesBackAndItsListReplaysAkisVoice) {
  ProcessRun run =
      PlaySampleRun(title_, "replay", BacklogInput(true), kBacklogFrames, kBacklogShots);
  ASSERT_EQ(run.status, 0) << run.output;
  ExpectRunGoldens(title_, "replay", kBacklogShots);
  ASSERT_EQ(PlaySampleRun(other_, "back", BacklogInput(false), kBacklogFrames,
                          {{660, "sample_screens_bens_page"}})
                .status,
            0);
  EXPECT_EQ(other_.CompareShot("back/sample_screens_bens_page.png", "sample_screens_bens_page"), "")
      << "the wheel forward brings Ben's page back as it was";

  // Without the voice button's click the mix is the same; with it, Aki's voice is heard from
  // the click for as long as it lasts.
  const std::vector<int16_t> with = title_.MixLeft("replay/mix.wav");
  const std::vector<int16_t> without = other_.MixLeft("back/mix.wav");
  std::optional<DecodedSound> voice =
      LoadSoundFile((BuiltSampleSounds() / "voices/V_AKI01.ogg").string());
  ASSERT_TRUE(voice);
  const double voice_seconds = static_cast<double>(voice->Frames()) / voice->rate;
  std::optional<std::pair<size_t, size_t>> heard = DifferingRange(with, without);
  ASSERT_TRUE(heard) << "the replayed voice is missing";
  const double start = static_cast<double>(heard->first) / 44100;
  const double length = static_cast<double>(heard->second - heard->first) / 44100;
  EXPECT_NEAR(start, kReplayFrame / 60.0, 0.1);
  EXPECT_NEAR(length, voice_seconds, 0.15);
}

// Slot 1 saved on Ben's page, copied to slot 2, moved from there to slot 3, slot 3 deleted after
// its question; then, on Chi's page, the load screen brings slot 1 back.
const std::vector<GoldenShot> kSaveShots = {
    {630, "sample_screens_save_screen"},       // the save screen over the scene, no slot used
    {830, "sample_screens_saves_copied"},      // slots 1 and 2 with thumbnail, date and time
    {950, "sample_screens_saves_moved"},       // slot 2 moved to slot 3
    {1040, "sample_screens_delete_question"},  // the title's own delete question
    {1245, "sample_screens_load_screen"},      // the load screen with slot 1
    {1275, "sample_screens_load_question"},    // its question
    {1350, "sample_screens_loaded"},           // Ben's page back
};
constexpr int kCopiedFrame = 830;
constexpr int kSaveFrames = 1360;

std::string SaveInput() {
  return ToBensPage() + "600 menu 保存\n" + Click(640, kFirstPanelX, kFirstPanelY) +
         Click(700, kCopyX, kButtonsY) + Click(740, kFirstPanelX, kFirstPanelY) +
         Click(780, kSecondPanelX, kFirstPanelY) + Click(840, kMoveX, kButtonsY) +
         Click(880, kSecondPanelX, kFirstPanelY) + Click(920, kFirstPanelX, kThirdPanelY) +
         Click(960, kDeleteX, kButtonsY) + Click(1000, kFirstPanelX, kThirdPanelY) +
         Click(1060, kYesX, kDialogButtonsY) + Click(1100, kCloseX, kButtonsY) +
         Click(1160, 640, 300) +  // on to Chi's page
         "1200 menu 载入\n1240 move 350 215\n" + Click(1250, kFirstPanelX, kFirstPanelY) +
         Click(1290, kYesX, kDialogButtonsY);
}

TEST_F(SampleTitleScreens, TheSaveScreenSavesCopiesMovesAndDeletesAndTheLoadScreenReadsBack) {
  ProcessRun run = PlaySampleRun(title_, "saves", SaveInput(), kSaveFrames, kSaveShots);
  ASSERT_EQ(run.status, 0) << run.output;
  ExpectRunGoldens(title_, "saves", kSaveShots);
  EXPECT_TRUE(title_.Exists("save/save01.sav"));
  for (const char* gone : {"save/save02.sav", "save/save03.sav"}) {
    EXPECT_FALSE(title_.Exists(gone)) << gone << ": moved, then deleted";
  }
  // The same input cut short after the copy: the copy's file is there.
  ASSERT_EQ(PlaySampleRun(other_, "copied", SaveInput(), kCopiedFrame, {}).status, 0);
  EXPECT_TRUE(other_.Exists("save/save01.sav"));
  EXPECT_TRUE(other_.Exists("save/save02.sav")) << "the copy";

  // The next run starts a new game and loads slot 1 from the load screen.
  run = PlaySampleRun(title_, "next",
                      "80 move 640 450\n" + Click(90, 640, 450) + "300 menu 载入\n" +
                          "340 move 350 215\n" + Click(350, kFirstPanelX, kFirstPanelY) +
                          Click(390, kYesX, kDialogButtonsY),
                      460, {{450, "sample_screens_loaded_next_run"}});
  ASSERT_EQ(run.status, 0) << run.output;
  ExpectRunGoldens(title_, "next", {{450, "sample_screens_loaded_next_run"}});
}

// The quick save button's toast, the exit question answered no, and the way back to the title.
const std::vector<GoldenShot> kDialogShots = {
    {610, "sample_screens_quick_save_toast"},  // "クイックセーブしました" over Ben's page
    {720, "sample_screens_exit_question"},     // "ゲームを終了しますか？"
    {800, "sample_screens_title_question"},    // "タイトル画面に戻りますか？"
    {950, "sample_screens_back_at_title"},     // the title screen and its menu again
};

TEST_F(SampleTitleScreens, TheQuickSaveToastAndTheExitAndTitleQuestions) {
  title_.SwitchLogsOn();
  ProcessRun run = PlaySampleRun(title_, "dialogs",
                                 ToBensPage() + Click(600, 912, 679) + "700 menu 游戏结束\n" +
                                     Click(740, kNoX, kDialogButtonsY) + "780 menu 返回标题\n" +
                                     Click(820, kYesX, kDialogButtonsY),
                                 960, kDialogShots);
  ASSERT_EQ(run.status, 0) << run.output;
  ExpectRunGoldens(title_, "dialogs", kDialogShots);
  EXPECT_TRUE(title_.Exists("save/save55.sav")) << "the quick save";
  EXPECT_EQ(title_.LogLines("_LOG_SEQ.TXT"),
            (std::vector<std::string>{"_start", "ROOM", "STITLE", "_START"}));
}

// W goes to full screen, where the pointer at the top edge drops the menu bar; its item
// "ウィンドウ" (600 to 720 pixels in) goes back to a window.
TEST_F(SampleTitleScreens, InFullScreenTheMenuBarDropsInAndItsWindowItemReturns) {
  const std::vector<GoldenShot> shots = {{615, "sample_screens_full_screen"},
                                         {635, "sample_screens_full_screen_menu_bar"}};
  ProcessRun run = PlaySampleRun(
      title_, "bar",
      ToBensPage() + "600 key W\n620 move 640 5\n640 move 660 10\n" + Click(650, 660, 10), 700,
      shots);
  ASSERT_EQ(run.status, 0) << run.output;
  ExpectRunGoldens(title_, "bar", shots);
  EXPECT_GT(Differences(title_.Shot("bar/sample_screens_full_screen.png"),
                        title_.Shot("bar/sample_screens_full_screen_menu_bar.png")),
            600 * 10)
      << "the bar covers the top rows";
  const std::string settings = ReadBytes(title_, "config/zolt/registry.ini");
  EXPECT_NE(settings.find("CFG_SCR=0"), std::string::npos) << "back in a window: " << settings;
}

// The title menu's third item asks for the player's name in full-width letters: one typed in
// half-width letters is refused, a full-width one taken, and the story then says it.
const std::vector<GoldenShot> kNameShots = {
    {128, "sample_screens_name_refused"},  // the half-width name gone from the field
    {135, "sample_screens_name_entry"},    // the question with the name typed in
    {745, "sample_screens_name_in_text"},  // Aki greets the player by that name
};

TEST_F(SampleTitleScreens, TheNameEnteredOnTheTitleScreenIsTheOneTheStorySays) {
  ProcessRun run = PlaySampleRun(
      title_, "name",
      "80 move 640 580\n" + Click(90, 640, 580) +
          "120 text aoi\n125 key Return\n130 text あおい\n140 key Return\n" + "300 move 640 450\n" +
          Click(310, 640, 450) + Click(450, 640, 300) + Click(600, 640, 300),
      760, kNameShots);
  ASSERT_EQ(run.status, 0) << run.output;
  ExpectRunGoldens(title_, "name", kNameShots);
  const std::string settings = ReadBytes(title_, "config/zolt/registry.ini");
  EXPECT_NE(settings.find("NAME1=" + Sjis("あおい") + "\n"), std::string::npos) << settings;
}

// The evening: Aki's notes and heart beside her head and the card turned over Ben's.
const std::vector<GoldenShot> kSymbolShots = {{1575, "sample_screens_symbols"}};

TEST_F(SampleTitleScreens, TheEveningShowsTheNotesAndTheTurnedCard) {
  std::string input = ToBensPage();
  for (int frame = 680; frame <= 1130; frame += 150) input += Click(frame, 640, 300);
  input += Click(1280, 640, 204) + Click(1430, 640, 300);  // the pond, then the evening
  ProcessRun run = PlaySampleRun(title_, "evening", input, 1580, kSymbolShots);
  ASSERT_EQ(run.status, 0) << run.output;
  ExpectRunGoldens(title_, "evening", kSymbolShots);
}

const std::vector<GoldenShot> kWonShots = {
    {1575, "sample_battle_hint"},      // Chi says how the battle is won
    {1670, "sample_battle_charging"},  // Aki and the crow, the gauge filling in the charge frame
    {1850, "sample_battle_win"},       // the win symbol holding the screen
    {1890, "sample_battle_movie_in"},  // the way on after a win: the movie fading in
    // Ben glad the lunch is safe over the flying crow
    {kHillWonPageFrame, "sample_battle_won_page"},
};
const std::vector<GoldenShot> kLostShots = {
    {2077, "sample_battle_lose"},  // the lose symbol
    // the way on after a loss: the lunch carried away
    {kHillLostAnimationFrame + 4, "sample_battle_frame_animation"},
    {kHillLostPageFrame, "sample_battle_lost_page"},  // Chi sad, the lunch gone
};

// Played as Chi's hint before it says, at a click every half second, the battle is won and goes on
// over the movie of the crow flying off; the hint's page clicked on and nothing more, it is lost
// and goes on through the frame animation of the crow taking the lunch. Neither misses a picture.
TEST_F(SampleTitleScreens, TheBattleOnTheHillWonAndLostTakesTwoWays) {
  title_.SwitchLogsOn();
  ProcessRun run =
      PlaySampleRun(title_, "won", HillWonRouteInput(), kHillWonPageFrame + 10, kWonShots);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("がない"), std::string::npos) << run.output;
  ExpectRunGoldens(title_, "won", kWonShots);
  EXPECT_EQ(title_.LogLines("_LOG_SEQ.TXT"),
            (std::vector<std::string>{"_start", "ROOM", "PARK", "HILL", "HILL_WON"}));
  EXPECT_EQ(title_.LogLines("_LOG_ERR.TXT"), std::vector<std::string>{});

  other_.SwitchLogsOn();
  run = PlaySampleRun(other_, "lost", ToTheBattle(), kHillLostPageFrame + 10, kLostShots);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("がない"), std::string::npos) << run.output;
  ExpectRunGoldens(other_, "lost", kLostShots);
  EXPECT_EQ(other_.LogLines("_LOG_SEQ.TXT"),
            (std::vector<std::string>{"_start", "ROOM", "PARK", "HILL", "HILL_LOST"}));
  EXPECT_EQ(other_.LogLines("_LOG_ERR.TXT"), std::vector<std::string>{});
}

// The backlog's route twice: the same frames and the same mix.
TEST_F(SampleTitleScreens, TheSameInputPlaysTheSameScreensAndSound) {
  ASSERT_EQ(
      PlaySampleRun(title_, "first", BacklogInput(true), kBacklogFrames, kBacklogShots).status, 0);
  ASSERT_EQ(
      PlaySampleRun(other_, "second", BacklogInput(true), kBacklogFrames, kBacklogShots).status, 0);
  ExpectSameRuns(title_, "first", other_, "second", kBacklogShots);
}

}  // namespace
