#include <gtest/gtest.h>

#include <vector>

#include "../../sound/sound_test_support.h"
#include "../../stage/image_cache_fixture.h"
#include "common/message_state.h"
#include "common/routing.h"
#include "core/config/game_config.h"
#include "core/input/input_globals.h"
#include "sound/sound_channels.h"
#include "ui/window/quick_button_actions.h"
#include "ui/window/quick_buttons.h"

namespace {

// The quick buttons with the sound stage on the offline device: buttons 1 and 2 of 10 x 10
// pixels side by side at the window's corner (0, 0), in play with the window shown.
class QuickButtonSoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stage_.AddFile("zt_scr.zlk", WriteScriptArchive({}, false));
    stage_.AddFile("zt_gra.zlk", WriteGraphicArchive({EncodeFlat({"SYS_QB01A", 10, 10, ~0u}),
                                                      EncodeFlat({"SYS_QB02A", 10, 10, ~0u})}));
    ASSERT_EQ(LoadArchiveTables(), 0);
    gConfig[54] = 10;  // button 2's x
    LoadQuickButtons();
    gSceneMode = kSceneScript;
    gSystemVariables[SysPlayState] = 1;
    gSystemVariables[SysWindowVisible] = 1;
    gSystemVariables[SysLastLineRead] = 1;
  }

  // The system sounds that have played.
  static int SystemSoundsPlayed() {
    int played = 0;
    for (int32_t handle : gSystemSoundRing) played += handle != -1;
    return played;
  }

  SoundStage stage_;
};

TEST_F(QuickButtonSoundsTest, BecomingHoveredPlaysTheHoverSound) {
  stage_.AddEffect(0, "SSE04.ogg", 1000);
  std::vector<int> played;
  for (int x : {5, 8, 15, 30, 15}) {  // on 1, still on 1, on 2, off, on 2 again
    gMouseX = x;
    gMouseY = 5;
    HitTestQuickButtons();
    played.push_back(SystemSoundsPlayed());
  }
  EXPECT_EQ(played, (std::vector<int>{1, 1, 2, 2, 3}));
}

TEST_F(QuickButtonSoundsTest, ActionsPlayTheirSoundAndSkippingStopsTheVoice) {
  stage_.AddEffect(0, "SSE09.ogg", 1000);
  stage_.AddVoice(0, "LAST", 1000, 2000);
  gLastVoice = "LAST";
  gMouseX = 100;  // over no button: the hover sound does not play
  RunQuickButtonAction(kQuickReplayVoice);
  EXPECT_TRUE(IsVoicePlaying());
  EXPECT_EQ(SystemSoundsPlayed(), 1);
  gSettings[SettingSkipMode] = 2;
  RunQuickButtonAction(kQuickSkip);
  EXPECT_EQ(gSkipMode, 1);
  EXPECT_FALSE(IsVoicePlaying());
  EXPECT_EQ(SystemSoundsPlayed(), 2);
  RunQuickButtonAction(kQuickReplayVoice);
  RunQuickButtonAction(kQuickSkip);  // skipping ends: the voice goes on
  EXPECT_EQ(gSkipMode, 0);
  EXPECT_TRUE(IsVoicePlaying());
  gManpuHold = 1;
  RunQuickButtonAction(kQuickSkip);  // refused: silent
  EXPECT_EQ(SystemSoundsPlayed(), 4);
}

}  // namespace
