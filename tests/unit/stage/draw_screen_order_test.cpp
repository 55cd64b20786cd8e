/*
 * Checks, for each combination of scene, overlay screen, dialog kind and frame-animation state,
 * the upward calls DrawScreen makes in order and whether it steps a running transition. Each case
 * starts from a 64 by 48 composition with a shown window, records every hook through
 * RecordEveryDrawCall, and starts transition 1 before DrawScreen runs. Further tests cover the
 * device probe, which rebuilds graphics or changes the screen mode when its graph is gone, and how
 * the transition and the panic picture cover what is beneath.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compose_test_support.h"
#include "core/config/registry_settings.h"
#include "core/loop/screen_mode.h"
#include "stage/drawing/draw_screen.h"

// What DrawScreen calls, in order, for each screen in front. The stage layers between the calls
// are shown by the layer-order tests; here the calls made through the upward tables and whether
// the transition is stepped.

namespace {

using ::testing::ElementsAreArray;

// The calls made whenever the stage is composed: manpus behind the characters, then in front of
// them.
const std::vector<std::string> kStage = {"DrawManpus 0", "DrawManpus 1"};
// The message text comes with alpha 255 because ShowWindow sets the window alpha to 255.
const std::vector<std::string> kWindow = {"DrawMessageText 255", "DrawQuickButtons 0",
                                          "RunAfterMessageWindowHook"};

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> joined;
  for (const auto& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// kNone leaves gAnimRate at 0. kDrawn keeps the recording hook, which returns true, and the cases
// expect the animation alone. kEndsNow returns false, after which the ordinary frame follows.
enum class Animation { kNone, kDrawn, kEndsNow };

struct OrderCase {
  const char* what;
  int32_t scene;
  int32_t overlay;
  // Zero means neither the dialog nor the popup is expected to draw.
  int32_t dialog;  // gConfirmKind and gPopupKind both
  Animation animation;
  bool click_map_base;
  std::vector<std::string> calls;
  // True when the transition's progress differs after DrawScreen.
  bool transition_stepped;
};

const std::vector<std::string> kDialogs = {"DrawConfirmDialog", "DrawSystemPopup"};

// The click map with a base image, battle, staff roll and selection tree draw no stage. The blank
// scene, the panic picture and a running frame animation record nothing, or only the animation
// step, and leave the transition where it was.
const OrderCase kCases[] = {
    {"script scene", kSceneScript, 0, 0, Animation::kNone, false, Join({kStage, kWindow}), true},
    {"with dialog and popup", kSceneScript, 0, 1, Animation::kNone, false,
     Join({kStage, kWindow, kDialogs}), true},
    {"halted scene draws the stage", kSceneHalted, 0, 0, Animation::kNone, false,
     Join({kStage, kWindow}), true},
    {"choice", kSceneChoice, 0, 0, Animation::kNone, false,
     Join({kStage, kWindow, {"DrawChoices"}}), true},
    {"click map with base", kSceneClickMap, 0, 1, Animation::kNone, true,
     Join({{"DrawClickMap"}, kDialogs}), true},
    {"click map without base", kSceneClickMap, 0, 0, Animation::kNone, false,
     Join({kStage, kWindow, {"DrawClickMap"}}), true},
    {"battle", kSceneBattle, 0, 1, Animation::kNone, false, Join({{"DrawBattle"}, kDialogs}), true},
    {"view",
     kSceneView,
     kOverlaySettings,
     0,
     Animation::kNone,
     false,
     {"DrawView", "DrawConfigScreen"},
     true},
    {"staff roll: no dialog or transition",
     kSceneStaffRoll,
     0,
     1,
     Animation::kNone,
     false,
     {"DrawStaffRoll"},
     false},
    {"scene 8: nothing", kSceneBlank, 0, 1, Animation::kNone, false, {}, false},
    {"selection tree", kSceneSelTree, 0, 0, Animation::kNone, false, {"DrawSelTree"}, true},
    {"title scene",
     kSceneTitle,
     kOverlayTitle,
     0,
     Animation::kNone,
     false,
     {"DrawTitleScene", "DrawTitleOverlay"},
     true},
    {"backlog list hides window and choices", kSceneChoice, kOverlayBacklogList, 1,
     Animation::kNone, false, Join({kStage, {"DrawBacklogList"}, kDialogs}), true},
    {"page-back: no choices, dialog or transition", kSceneChoice, kOverlayBacklogPageBack, 1,
     Animation::kNone, false, Join({kStage, kWindow}), false},
    {"settings", kSceneScript, kOverlaySettings, 0, Animation::kNone, false,
     Join({kStage, kWindow, {"DrawConfigScreen"}}), true},
    {"save/load", kSceneScript, kOverlaySaveLoad, 1, Animation::kNone, false,
     Join({kStage, kWindow, {"DrawSaveLoadScreen"}, kDialogs}), true},
    {"hidden window overlay", kSceneScript, kOverlayWindowHidden, 0, Animation::kNone, false,
     Join({kStage, kWindow}), true},
    {"panic picture alone",
     kSceneChoice,
     kOverlayPanicPicture,
     1,
     Animation::kNone,
     false,
     {},
     false},
    {"frame animation alone",
     kSceneChoice,
     0,
     1,
     Animation::kDrawn,
     false,
     {"StepFrameAnimation"},
     false},
    {"frame animation ending", kSceneScript, 0, 0, Animation::kEndsNow, false,
     Join({{"StepFrameAnimation"}, kStage, kWindow}), true},
};

class DrawScreenOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(DrawScreenOrder, CallsInOrder) {
  const OrderCase& c = GetParam();
  SetUpComposition(64, 48);
  ShowWindow(0, 30, SolidGraph(64, 18, 0xFF3050A0u));
  RecordEveryDrawCall();
  // Unary plus turns each captureless lambda into a function pointer, so both branches of the
  // conditional have one type.
  gUiCalls.ClickMapHasBaseImage.Bind(c.click_map_base ? +[] { return true; }
                                                      : +[] { return false; });
  if (c.animation == Animation::kEndsNow) {
    gStepFrameAnimationTestHook = [] {
      RecordCall("StepFrameAnimation");
      return false;
    };
  }
  gAnimRate = c.animation == Animation::kNone ? 0 : 30;
  // The transition starts before the scene is set; its progress right after the start is the level
  // the case compares against.
  StartTransition(1);
  ASSERT_NE(gTransition.type, 0);
  int32_t level = gTransition.progress;
  gSceneMode = c.scene;
  gOverlayScreen = c.overlay;
  gConfirmKind = c.dialog;
  gPopupKind = c.dialog;
  // A nonzero value shows that DrawScreen sets it back to 0 in every case, including those that
  // draw nothing.
  gFramesBehind = 3;

  DrawScreen();

  EXPECT_THAT(gComposeCalls, ElementsAreArray(c.calls)) << c.what;
  EXPECT_EQ(gTransition.progress != level, c.transition_stepped) << c.what;
  EXPECT_EQ(gFramesBehind, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, DrawScreenOrder, ::testing::ValuesIn(kCases));

TEST(DrawScreenProbe, LostGraphsRebuildInAWindowAndLeaveOtherModes) {
  SetUpComposition(64, 48);
  RecordEveryDrawCall();
  gSetScreenModeTestHook = [](int mode) { RecordCall("SetScreenMode " + std::to_string(mode)); };
  // Deleting the probe graph is the lost-graphics condition DrawScreen detects.
  DeleteGraph(gDeviceProbeGraph);

  gScreenMode = 0;
  DrawScreen();
  // In screen mode 0 the graphics are rebuilt with mode 1 and the stage is still drawn in the same
  // frame.
  EXPECT_THAT(gComposeCalls, ElementsAreArray(Join({{"RebuildGraphics 1"}, kStage})));

  gComposeCalls.clear();
  gScreenMode = 2;
  DrawScreen();
  // In mode 2 the screen mode is set to 0 instead of rebuilding.
  EXPECT_THAT(gComposeCalls, ElementsAreArray(Join({{"SetScreenMode 0"}, kStage})));

  gComposeCalls.clear();
  gDeviceProbeGraph = MakeGraph(1, 1, 0);
  DrawScreen();
  // Once a valid probe exists again, neither the rebuild nor the mode change is recorded.
  EXPECT_THAT(gComposeCalls, ElementsAreArray(kStage));
}

// The probe is drawn invisibly and the frame goes on at full alpha.
TEST(DrawScreenProbe, LeavesNoMark) {
  SetUpComposition(8, 8);
  gDeviceProbeGraph = SolidGraph(1, 1, 0xFFFFFFFFu);
  DrawScreen();
  // The pixel under the white probe stays the cleared black.
  EXPECT_EQ(ScreenPixel(0, 0), 0xFF000000u);
}

// The transition is drawn over the dialog and the popup, and the panic picture replaces it all.
TEST(DrawScreenLayers, TransitionCoversThePopupAndPanicCoversEverything) {
  SetUpComposition(16, 16);
  gUiCalls.DrawSystemPopup.Bind([] { DrawBox(0, 0, 16, 16, 0xFFFFFF, 1); });
  gPopupKind = 1;
  StartTransition(1);  // the old picture: black
  DrawScreen();
  uint32_t blended = ScreenPixel(8, 8);
  // White popup blended with the black old picture of the transition gives neither pure colour.
  EXPECT_NE(blended, 0xFFFFFFFFu);
  EXPECT_NE(blended, 0xFF000000u);

  gOverlayScreen = kOverlayPanicPicture;
  gPanicGraph = SolidGraph(16, 16, 0xFF00FF00u);
  DrawScreen();
  // The panic picture alone is seen, with no trace of the popup or the transition.
  EXPECT_EQ(ScreenPixel(8, 8), 0xFF00FF00u);
}

}  // namespace
