/*
 * Tests that ReturnToScriptMode closes whichever overlay and scene screen is open, makes a fixed
 * stage and sound reset, and zeroes a set of system cells and loop flags. It also tests that
 * RestoreScreenState empties the image cache and, when asked, remakes the soft images and the
 * named mask. RecordScreenCalls installs a recorder that keeps each screen call as text, so each
 * case compares the exact call sequence. The second fixture works in a temp folder holding an
 * empty script archive and a graphic archive with one 2 × 2 picture, RULE1, then loads the archive
 * tables.
 */
#include "core/loop/script_mode.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../input_test_support.h"
#include "common/mask_image.h"
#include "common/routing.h"
#include "core/archive/archive_image_encoder.h"
#include "core/archive/archive_tables.h"
#include "core/archive/table_archive_writer.h"
#include "core/extras_calls.h"
#include "platform/soft_image.h"
#include "script/choice_table.h"
#include "script/step_loop.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "temp_dir.h"

namespace {

using Calls = std::vector<std::string>;

// The calls every return to script mode makes, whatever was open.
const Calls kStageAndSoundReset = {
    "ClearZoomBackground",      "DropOverlayImage", "RemoveManpu -1",  "DeleteCharacter -1",
    "DeleteScriptObject -1",    "LoadFace \"\" 0",  "StopVoice",       "StopSoundEffect",
    "PlayBackgroundVoice \"\"", "PlayBgm 0",        "StopLoopSound 0", "ClearBackgroundVoiceName",
    "SetTextWindowKind 0"};

// Builds the full sequence from two fixed opening calls, the overlay's close, the shared reset,
// the scene's close and a closing ClearMessage. For case {2, 2} that is CloseSystemPopup,
// SetTextWindowKind 0, CloseBacklogList, the 13 reset calls, EndChoice, ClearMessage: 18 calls,
// with SetTextWindowKind 0 made twice.
Calls Expected(const Calls& overlay, const Calls& scene) {
  Calls calls = {"CloseSystemPopup", "SetTextWindowKind 0"};
  calls.insert(calls.end(), overlay.begin(), overlay.end());
  calls.insert(calls.end(), kStageAndSoundReset.begin(), kStageAndSoundReset.end());
  calls.insert(calls.end(), scene.begin(), scene.end());
  calls.push_back("ClearMessage");
  return calls;
}

// The overlay, scene mode and play state set before the call, the calls expected from the overlay
// and scene, and the three values expected after it.
struct ReturnCase {
  int overlay, scene, play_state;
  Calls overlay_calls;
  Calls scene_calls;  // the replay's end, then the scene screen's
  int overlay_after, scene_after, play_state_after;
};

TEST(ReturnToScriptMode, ClosesScreensClearsTheStageAndKeepsWhatThePlayerMustSee) {
  const ReturnCase cases[] = {
      {1, 1, 1, {}, {}, 0, 1, 1},
      // Overlays 2..5 are put back by their own close, which the recorder leaves out.
      {2, 2, 1, {"CloseBacklogList"}, {"EndChoice"}, 2, 1, 1},
      {3, 3, 1, {"LeaveBacklogPageBack"}, {"EndClickMap"}, 3, 1, 1},
      {4, 4, 1, {"CloseConfigScreen 1"}, {"EndBattle"}, 4, 1, 1},
      {5, 5, 0, {"CloseSaveLoadScreen"}, {"LeaveView"}, 5, 1, 0},
      {6, 6, 1, {"CloseTitleOverlay"}, {}, 0, 1, 1},
      {7, 9, 1, {}, {"CloseSelTree"}, 7, 9, 1},  // the panic picture stays
      {0, 8, 1, {}, {"CloseSelTree"}, 0, 8, 1},
      {0, 7, 1, {}, {}, 0, 7, 1},  // the staff roll goes on over the cleared stage
      {0, 0, 1, {}, {}, 0, 0, 1},
      {0, 1, 2, {}, {"LeaveView"}, 0, 1, 0},  // a replay ends even outside the view
  };
  // The recorder is installed once for all cases; its list is cleared just before each call.
  RecordScreenCalls();
  // Only this close is rebound to also reset gOverlayScreen, so case 6 expects overlay 0 while
  // overlays 2..5 keep their number.
  gExtrasCalls.CloseTitleOverlay.Bind([] {
    RecordedCalls().push_back("CloseTitleOverlay");
    gOverlayScreen = 0;
  });
  for (const ReturnCase& c : cases) {
    gOverlayScreen = c.overlay;
    gSceneMode = c.scene;
    // Every cell is zeroed first, so any value seen afterwards comes only from the call.
    gSystemVariables = {};
    gSystemVariables[SysPlayState] = c.play_state;
    // Each of these cells starts at 5, so a cell the call left alone would show up in the sum
    // checked below.
    for (int cell :
         {SysNegativeFilter, SysImageTint, SysAutoSpeed, SysWindowVisible, SysMarkAllRead}) {
      gSystemVariables[cell] = 5;
    }
    gChoiceCancelTarget = 12;
    gStepAgain = 2;
    gWaitState = 1;
    RecordedCalls().clear();
    ReturnToScriptMode();
    // A label such as "4/4" tells which case failed.
    std::string which = std::to_string(c.overlay) + "/" + std::to_string(c.scene);
    EXPECT_EQ(RecordedCalls(), Expected(c.overlay_calls, c.scene_calls)) << which;
    EXPECT_EQ(gOverlayScreen, c.overlay_after) << which;
    EXPECT_EQ(gSceneMode, c.scene_after) << which;
    EXPECT_EQ(gSystemVariables[SysPlayState], c.play_state_after) << which;
    // SaveWindowKind is expected at -1, not the 0 the cells were cleared to, so the call must set
    // it.
    EXPECT_EQ(gSystemVariables[SysSaveWindowKind], -1) << which;
    EXPECT_EQ(gSystemVariables[SysNegativeFilter] + gSystemVariables[SysImageTint] +
                  gSystemVariables[SysAutoSpeed] + gSystemVariables[SysWindowVisible] +
                  gSystemVariables[SysMarkAllRead],
              0)
        << which;
    EXPECT_EQ(gChoiceCancelTarget, 0) << which;
    EXPECT_EQ(gStepAgain, 0) << which;
    EXPECT_EQ(gWaitState, 0) << which;
  }
}

// Works in a temp folder whose archives let LoadArchiveTables succeed and hold a picture that a
// mask name can find.
class RestoreScreenStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::current_path(dir.Path());
    // A 2 × 2 picture at 4 bytes per pixel: 16 bytes, all 0x80.
    std::vector<uint8_t> pixels(2 * 2 * 4, 0x80);
    dir.Write("zt_scr.zlk", WriteScriptArchive({}, false));
    dir.Write("zt_gra.zlk",
              WriteGraphicArchive({{"RULE1", EncodeArchiveImage(pixels, 2, 2, {true, true})}}));
    ASSERT_EQ(LoadArchiveTables(), 0);
    RecordScreenCalls();
  }
  TempDir dir;
};

// With 0 only the cache is emptied and a soft image made before survives; with 1 the system parts
// are reloaded and that image is gone, so its size query returns -1.
TEST_F(RestoreScreenStateTest, EmptiesTheCacheAndOnRequestRemakesSoftImagesAndTheNamedMask) {
  int kept = MakeARGB8ColorSoftImage(4, 4);
  RestoreScreenState(0);
  EXPECT_EQ(RecordedCalls(), Calls{"LoadImageCached \"\""});
  int width = 0, height = 0;
  EXPECT_EQ(GetSoftImageSize(kept, &width, &height), 0);

  RecordedCalls().clear();
  RestoreScreenState(1);
  EXPECT_EQ(RecordedCalls(), (Calls{"LoadImageCached \"\"", "LoadSystemParts"}));
  EXPECT_EQ(GetSoftImageSize(kept, &width, &height), -1);
  EXPECT_EQ(gMaskImage.soft_image, -1);  // no mask named, none loaded

  // The lower-case name finds the archive's RULE1, and the remade mask has that picture's width of
  // 2.
  gMaskImageName = "rule1";
  RestoreScreenState(1);
  ASSERT_NE(gMaskImage.soft_image, -1);
  EXPECT_EQ(GetSoftImageSize(gMaskImage.soft_image, &width, &height), 0);
  EXPECT_EQ(width, 2);
}

}  // namespace
