#include <array>
#include <string>

#include "common/mask_image.h"
#include "common/screen_origin.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/loop/frame_clock.h"
#include "platform/draw.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/layers/effect_hold.h"
#include "stage/transitions/screen_transition.h"
#include "stage/transitions/transition_wipes.h"

namespace {

constexpr int32_t kSoftBand = 64;
constexpr int32_t kHardEdge = 1;
// Types 126 and 127 count milliseconds, 17 a frame whatever gFramesBehind says.
constexpr int32_t kMsPerStep = 17;

// The speed classes chosen by S11: the rule fade's fall per step and the circle's radius per step.
constexpr std::array<int32_t, 5> kRuleFadeFall = {8, 16, 4, 2, 1};
constexpr std::array<int32_t, 5> kCircleGrowth = {20, 40, 10, 5, 3};

int32_t Steps() {
  return gFramesBehind + 1;
}

// Lowers a falling level; true when the step took it below 0 (it stays at 0 for the last draw).
bool Fall(int32_t amount) {
  int32_t& level = gTransition.progress;
  level -= amount;
  if (level >= 0) return false;
  level = 0;
  return true;
}

// Lowers the milliseconds left of types 126 and 127; true when they reach 0.
bool CountDownMs() {
  int32_t& left = gTransition.progress;
  left -= kMsPerStep;
  if (left > 0) return false;
  left = 0;
  return true;
}

int DrawOldAtAlpha(int32_t alpha) {
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, alpha);
  int result = DrawGraph(gScreenOriginX, gScreenOriginY, gTransition.old_picture, 0);
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
  return result;
}

// The old picture where the rule graph's value lies above the border 255 - level.
void DrawOldThroughRule(int rule_graph, int32_t level, int32_t range) {
  DrawBlendGraph(gScreenOriginX, gScreenOriginY, gTransition.old_picture, 0, rule_graph,
                 255 - level, range);
}

// Types 1..3: alpha fades; 1 and 3 also end when the old picture cannot be drawn.
bool StepAlphaFade(int32_t fall) {
  bool ends = Fall(fall);
  bool lost = DrawOldAtAlpha(gTransition.progress) != 0;
  return ends || (lost && gTransition.type != 2);
}

bool StepRuleFade(int32_t fall, int rule_graph, int32_t range) {
  bool ends = Fall(fall);
  DrawOldThroughRule(rule_graph, gTransition.progress, range);
  return ends;
}

// The speed class S11, or -1 outside 0..4, where the stepped types have no step.
int SpeedClass() {
  int32_t speed = gSystemVariables[SysTransitionSpeed];
  return speed >= 0 && speed <= 4 ? speed : -1;
}

int32_t ColumnWipePosition(int32_t count, int speed) {
  switch (speed) {
    case 1:
      return 3 * count;
    case 2:
      return count / 2;
    case 3:
      return count / 3;
    case 4:
      return count / 4;
    default:
      return count;
  }
}

// Types 11..13: the wipe position e grows from 0; the ending frame draws nothing of the old
// picture.
bool StepWipe(int speed) {
  ScreenTransition& t = gTransition;
  t.progress += Steps();
  int32_t e = ColumnWipePosition(t.progress, speed);
  bool rows = t.type == 12;
  int32_t last = rows ? gScreenHeight / 24 + 24 : gScreenWidth / 32 + 32;
  if (e > last) return true;
  if (rows) {
    DrawRowWipe(t.old_picture, e);
  } else {
    DrawColumnWipe(t.old_picture, e, t.type == 13);
  }
  return false;
}

// Types 17 and 18: the radius grows until it passes 3/5 of the screen's width; the ending frame
// draws nothing of the old picture.
bool StepCircle(int speed) {
  ScreenTransition& t = gTransition;
  t.progress += Steps();
  int32_t r = kCircleGrowth[speed] * t.progress, last = 3 * gScreenWidth / 5;
  if (r > last) return true;
  if (t.type == 17) {
    DrawOutsideCircle(t.old_picture, r);
  } else {
    DrawInsideCircle(t.old_picture, last - r);
  }
  return false;
}

// Types 11..24 step by the speed class; one outside 0..4 ends the transition with a report.
bool StepBySpeedClass() {
  int speed = SpeedClass();
  if (speed < 0) {
    ReportScriptError(
        1,
        Sjis("トランジション速度が不正: ") + std::to_string(gSystemVariables[SysTransitionSpeed]),
        "the transition speed is outside 0..4; the transition ends");
    return true;
  }
  ScreenTransition& t = gTransition;
  switch (t.type) {
    case 11:
    case 12:
    case 13:
      return StepWipe(speed);
    case 14:
      return StepRuleFade(kRuleFadeFall[speed] * Steps(), gMaskImage.graph, kSoftBand);
    case 17:
    case 18:
      return StepCircle(speed);
    default:
      return StepRuleFade(kRuleFadeFall[speed] * Steps(), t.pattern_graph, kSoftBand);
  }
}

// Type 126: a fade through the mask picture over length ms; a length of 0 or less ends at once.
bool StepMaskFileFade() {
  ScreenTransition& t = gTransition;
  if (t.length <= 0) return true;
  bool ends = CountDownMs();
  DrawOldThroughRule(gMaskImage.graph, t.progress * 255 / t.length, kSoftBand);
  return ends;
}

// Type 127: an alpha fade over length ms.
bool StepTimedFade() {
  ScreenTransition& t = gTransition;
  bool ends = CountDownMs();
  DrawOldAtAlpha(t.progress * 255 / t.length);
  return ends;
}

// One frame of the running transition; true when it is complete.
bool StepAndDraw() {
  ScreenTransition& t = gTransition;
  int32_t steps = Steps();
  switch (t.type) {
    case 1:
      return StepAlphaFade(32 * steps);
    case 2:
      return StepAlphaFade(16 * steps);
    case 3:
      return StepAlphaFade(4 * steps);
    case 5:
      return StepRuleFade(16 * steps, gMaskImage.graph, kSoftBand);
    case 6:
      return StepRuleFade(8 * steps, gMaskImage.graph, kSoftBand);
    case 7:
      return StepRuleFade(4 * steps, gMaskImage.graph, kSoftBand);
    case 8:
      return StepRuleFade(16 * steps, gMaskImage.graph, kHardEdge);
    case 9:
      return StepRuleFade(8 * steps, gMaskImage.graph, kHardEdge);
    case 10:
      return StepRuleFade(4 + 8 * gFramesBehind, gMaskImage.graph, kHardEdge);
    case 126:
      return StepMaskFileFade();
    case 127:
      return StepTimedFade();
    default:
      return t.type < 11 || t.type > 24 || StepBySpeedClass();
  }
}

}  // namespace

void StepTransition() {
  if (gTransition.type == 0) return;
  if (StepAndDraw()) EndTransition();
}

void EndTransition() {
  ScreenTransition& t = gTransition;
  t.type = 0;
  t.hold = 0;
  DeleteGraph(t.old_picture);
  t.old_picture = -1;
  gSystemVariables[SysTransitionSpeed] = 0;
  DeleteSoftImage(t.pattern_image);
  t.pattern_image = -1;
  DeleteGraph(t.pattern_graph);
  t.pattern_graph = -1;
  SettleEffectRunning();
}
