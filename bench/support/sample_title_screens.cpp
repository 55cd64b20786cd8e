/*
 * Builds the screens the cost benchmark opens, each with scripted input that reaches it, the frame
 * of its opening input, a check on the engine's globals that says when it is in front, and its CPU
 * and memory budgets. The staff roll and the movie background take -1 as their frame, so
 * ReportScreens measures their memory over the page from the frame the screen first opened.
 */
#include "sample_title_screens.h"

#include "common/moving_pictures.h"
#include "common/routing.h"
#include "input_lines.h"
#include "sample_title_routes.h"

namespace {

constexpr double kOverlayBudgetMb = 5;
constexpr double kMovieBudgetMb = 15;
constexpr double kListOpenBudgetMs = 16;

// True only while the named overlay is the one in front.
bool Overlay(int32_t overlay) {
  return gOverlayScreen == overlay;
}

}  // namespace

// A 0 budget prints no ratio; a 0 frame skips the over-page comparison.
std::vector<SampleTitleScreen> SampleTitleScreens() {
  return {
      {"title", "", 0, [] { return true; }, 0, 0},
      // The narrator's page fading in over the room.
      {"story page", Move(68, 640, 450) + Click(70, 640, 450), 70,
       [] {
         // Counted open once the script runs and either an effect plays or the text waits.
         return gSceneMode == kSceneScript && (gEffectRunning != 0 || gWaitState != kWaitNone);
       },
       0, 0},
      {"save/load", ToBensPage() + "600 menu 保存\n", 600, [] { return Overlay(kOverlaySaveLoad); },
       kListOpenBudgetMs, kOverlayBudgetMb},
      {"settings", Move(80, 640, 450) + Click(90, 640, 450) + "200 menu 设定\n", 200,
       [] { return Overlay(kOverlaySettings); }, 0, kOverlayBudgetMb},
      // The right-click popup's fourth row.
      {"backlog list",
       ToBensPage() + RightClick(680, 400, 200) + Move(700, 400, 270) + Click(705, 400, 270), 705,
       [] { return Overlay(kOverlayBacklogList); }, kListOpenBudgetMs, kOverlayBudgetMb},
      {"extras", ToTheExtras(80), 190, [] { return gSceneMode == kSceneView; }, 0, 0},
      {"battle", ToTheBattle(), kBattleHintClickFrame, [] { return gSceneMode == kSceneBattle; }, 0,
       0},
      {"staff roll", PondRouteInput(), -1, [] { return gSceneMode == kSceneStaffRoll; }, 0, 0},
      {"movie background", HillWonRouteInput(), -1, [] { return gMovieGraph >= 0; }, 0,
       kMovieBudgetMb},
  };
}
