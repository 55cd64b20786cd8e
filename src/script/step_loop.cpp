/*
 * Drives slot 0 one step at a time within a frame. A grant taken from gStepAgain or SysExtraSteps
 * lets stepping go on past a stop request or a yield.
 */
#include "script/step_loop.h"

#include "common/routing.h"
#include "core/loop/frame_clock.h"
#include "platform/clock.h"
#include "script/interpreter.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

// Takes one granted step from gStepAgain, else from SysExtraSteps.
bool TakeGrant() {
  int32_t& extra = gSystemVariables[SysExtraSteps];
  if (gStepAgain > 0) {
    --gStepAgain;
  } else if (extra > 0) {
    --extra;
  } else {
    return false;
  }
  // Taking a grant cancels any pending stop request, so the granted step runs.
  gStopStepping = 0;
  return true;
}

bool BudgetSpent() {
  auto elapsed = static_cast<int64_t>(GetNowMillis() - static_cast<uint64_t>(gFrameStartTime));
  return elapsed > kScriptStepBudget;
}

}  // namespace

void RunScriptSteps() {
  int grants = 0;
  gChoiceWaits = 0;
  for (;;) {
    int result = RunScriptStep(0);
    if (gChoiceWaits != 0) {
      gChoiceWaits = 0;
      gStopStepping = 0;
      gStepAgain = 0;
      return;
    }
    // The grant test comes before the stop and yield tests, so a grant overrides them; after
    // kMaxGrantsPerFrame grants the rest wait for the next frame.
    if (grants < kMaxGrantsPerFrame && TakeGrant()) {
      ++grants;
      continue;
    }
    if (gStopStepping != 0) {
      gStopStepping = 0;
      gStepAgain = 0;
      return;
    }
    if (gEffectRunning != 0 || result == 1) return;
    if (BudgetSpent()) return;
  }
}
