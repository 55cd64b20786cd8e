// A compiled script is data from a file: whatever its records say, stepping it must stay inside
// its code and tables and never hold the frame.
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/routing.h"
#include "script/call_stack.h"
#include "script/compiled_script.h"
#include "script/interpreter.h"
#include "script/script_slots.h"
#include "script/step_loop.h"
#include "script/variables.h"

namespace {

constexpr int kStepsPerInput = 5000;

void StartClean() {
  gSystemVariables.fill(0);
  gSceneMode = 1;
  gBlockNest = 0;
  gIfSkip = 0;
  gCallDepth = 0;
  gStepAgain = 0;
  gStopStepping = 0;
  gCall2Target.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto script = ParseCompiledScript(std::span(data, size));
  if (!script) return 0;
  StoreCompiledScript(gScriptSlots[0], *script);
  StoreCompiledScript(gScriptSlots[kCall2Slot], *script);
  gScriptSlots[0].pc = 0;
  gScriptSlots[kCall2Slot].pc = 0;
  StartClean();
  for (int step = 0; step < kStepsPerInput && gSceneMode == 1; ++step) {
    // Whatever a step waited for is over at once.
    gWaitState = 0;
    gEffectRunning = 0;
    RunScriptStep(0);
  }
  return 0;
}
