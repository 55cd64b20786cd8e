/*
 * Starts screen transitions. StartTransition turns a layer change's code into a running
 * gTransition, and StartMaskFileTransition starts the mask-file fade. Both capture the game screen
 * as last drawn into the old picture, set the type and its progress, and then raise the script
 * hold. StepTransition then advances that state each frame. Codes 0 and 4 only touch the frame's
 * step flags, and a shortened effect or code -1 returns before anything is captured.
 */
#include <string>

#include "common/mask_image.h"
#include "common/message_state.h"
#include "common/screen_origin.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/pictures/graphic_lookup.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "script/step_loop.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/layers/effect_hold.h"
#include "stage/transitions/screen_transition.h"
#include "stage/transitions/transition_mask.h"

namespace {

constexpr int32_t kTimedFade = 127;
constexpr int32_t kMaskFileFade = 126;

// The valid codes are 1..24 except 4, and 128..255; for example, 100 or 256 goes to the error
// report.
bool NamesTransition(int32_t code) {
  return (code >= 1 && code <= 24 && code != 4) || (code >= 128 && code <= 255);
}

// A non-zero SysForceEffects overrides both skip mode and the short-effects setting.
bool EffectsShortened() {
  return gSystemVariables[SysForceEffects] == 0 &&
         (gSkipMode != 0 || gSettings[SettingShortEffects] != 0);
}

// The reverse of code 0: no further step is granted and this frame's stepping stops.
void EndFrameSteps() {
  gStepAgain = 0;
  gStopStepping = 1;
}

int CopyGameScreenInto(int graph) {
  return GetDrawScreenGraph(gScreenOriginX, gScreenOriginY, gScreenOriginX + gScreenWidth,
                            gScreenOriginY + gScreenHeight, graph, 1);
}

// The game screen as last drawn becomes the old picture; a copy that fails is tried once more
// with a fresh graph.
void CaptureOldPicture() {
  ScreenTransition& t = gTransition;
  DeleteGraph(t.old_picture);
  t.old_picture = MakeGraph(gScreenWidth, gScreenHeight, 0);
  if (CopyGameScreenInto(t.old_picture) == 0) return;
  DeleteGraph(t.old_picture);
  t.old_picture = MakeGraph(gScreenWidth, gScreenHeight, 0);
  CopyGameScreenInto(t.old_picture);
}

// The built-in pattern a pattern type fades through (type 14 builds one it does not draw); -1
// for the other types.
int32_t PatternOfType(int32_t type) {
  switch (type) {
    case 14:
    case 16:
      return 1;
    case 15:
      return 0;
    case 19:
      return 2;
    case 20:
      return 3;
    case 21:
      return 5;
    case 22:
      return 8;
    case 23:
      return 9;
    case 24:
      return 7;
    default:
      return -1;
  }
}

// The graph must be made after MakeTransitionMask, because that call replaces pattern_image.
void BuildPattern(int32_t pattern) {
  ScreenTransition& t = gTransition;
  MakeTransitionMask(pattern);
  DeleteGraph(t.pattern_graph);
  t.pattern_graph = CreateBlendGraphFromSoftImage(t.pattern_image);
}

// The wipes 11..13 and the circles 17 and 18 count up from 0; every other coded type falls from
// 255.
int32_t StartingProgress(int32_t type) {
  bool grows = (type >= 11 && type <= 13) || type == 17 || type == 18;
  return grows ? 0 : 255;
}

// The hold is 2 (cancellable) while SysForceEffects is 0, and 1 while it is 1; SettleEffectRunning
// then takes the new hold into account.
void HoldScript() {
  gTransition.hold = 2 - gSystemVariables[SysForceEffects];
  SettleEffectRunning();
}

}  // namespace

void StartTransition(int32_t code) {
  // Checked first, so code 4 ends the frame's steps even while effects are shortened.
  if (code == 4) {
    EndFrameSteps();
    return;
  }
  // Grants one more step this frame without capturing or holding anything.
  if (code == 0) {
    gStopStepping = 0;
    gStepAgain = 1;
    return;
  }
  // Returning here starts nothing, so the change shows directly, and the frame's steps are not
  // ended.
  if (EffectsShortened() || code == -1) return;
  // An unknown code such as 50 or 300 is reported at level 1 and ends the frame's steps, but
  // starts no transition.
  if (!NamesTransition(code)) {
    ReportScriptError(1, Sjis("未定義のトランジション: ") + std::to_string(code),
                      "no transition has that number");
    EndFrameSteps();
    return;
  }
  ScreenTransition& t = gTransition;
  // The cancelled flag is reset for each transition that really starts.
  gSystemVariables[SysTransitionCancelled] = 0;
  // The capture comes from the screen as last drawn, before this frame composes the change.
  CaptureOldPicture();
  EndFrameSteps();
  // Codes 128..255 become the timed fade: 128 gives 100 ms and 255 gives 12800 ms, with progress
  // counting down from length.
  if (code >= 128) {
    t.type = kTimedFade;
    t.progress = t.length = (code - 127) * 100;
  } else {
    t.type = code;
    t.progress = StartingProgress(code);
    int32_t pattern = PatternOfType(code);
    // Only the pattern types rebuild the pattern; the other types leave pattern_image and
    // pattern_graph as they are.
    if (pattern >= 0) BuildPattern(pattern);
  }
  HoldScript();
}

void LoadMaskImage(const std::string& name) {
  // The name is stored even if the load fails; the old soft image and graph are deleted before
  // they are replaced.
  gMaskImageName = name;
  DeleteSoftImage(gMaskImage.soft_image);
  gMaskImage.soft_image = LoadGraphic(name);
  DeleteGraph(gMaskImage.graph);
  gMaskImage.graph = CreateBlendGraphFromSoftImage(gMaskImage.soft_image);
}

void StartMaskFileTransition(int32_t ms, const std::string& name) {
  ScreenTransition& t = gTransition;
  // Unlike StartTransition, this ignores shortened effects and the cancelled flag and does not end
  // the frame's steps.
  LoadMaskImage(name);
  CaptureOldPicture();
  t.type = kMaskFileFade;
  // Both start at ms: 500 ms falls by 17 each step and ends after 30 steps; a value of 0 or less
  // ends at the first step.
  t.progress = t.length = ms;
  HoldScript();
}
