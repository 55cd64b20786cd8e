/*
 * Runs one instruction of the running script per call. It first refuses the step while something
 * on screen holds the script. Otherwise it frames the record at the slot's pc, records the save pc
 * and source line, and sets the working pc to the following record. It then either passes the
 * record over under an IF skip or hands it to the dispatcher. Whenever SysCall2Running is set, the
 * CALL2 slot replaces the requested slot.
 */
#include "script/interpreter.h"

#include <string>

#include "common/routing.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/ui_calls.h"
#include "script/command_table.h"
#include "script/control_handlers.h"
#include "script/instruction.h"
#include "script/opcodes.h"
#include "script/script_slots.h"
#include "script/step_loop.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

// Under policy 0 any nonzero gEffectRunning holds the step, under policy 1 only effect states 1
// and 2 do, and under other policies no effect holds it.
bool StepRefused() {
  if (gManpuHold != 0) return true;
  if (gWaitState != kWaitNone && gSceneMode != kSceneStaffRoll) return true;
  int32_t policy = gSystemVariables[SysEffectWaitPolicy];
  if (policy == 0 && gEffectRunning != 0) return true;
  if (policy == 1 && (gEffectRunning == 1 || gEffectRunning == 2)) return true;
  return gUiCalls.IsMessageWindowFading();
}

// Nothing sensible can follow a pc that does not start a record: the scene halts rather than
// reading past the code.
int HaltAtBadPosition(const ScriptSlot& script) {
  ReportScriptError(1,
                    Sjis("実行位置が壊れている: ") + script.name + " " + std::to_string(script.pc),
                    "script " + script.name + " has no instruction at that place; the scene stops");
  gSceneMode = kSceneHalted;
  gStopStepping = 1;
  return 1;
}

}  // namespace

int RunningScriptSlot() {
  return gSystemVariables[SysCall2Running] != 0 ? kCall2Slot : 0;
}

int RunScriptStep(int slot) {
  if (slot < 0 || slot >= kScriptSlotCount) return 1;
  if (gSystemVariables[SysCall2Running] != 0) slot = kCall2Slot;
  if (StepRefused()) return 1;

  ScriptSlot& script = gScriptSlots[static_cast<size_t>(slot)];
  auto record = InstructionRecord::At(slot, script.pc);
  if (!record) return HaltAtBadPosition(script);
  if (slot == 0) gSystemVariables[SysSavePc] = record->Start();
  script.source_line = record->Line();
  gWorkingPc = record->End();

  // A "{" is dispatched with gIfSkip still 1. A record that opens a choice block is skipped with
  // its block by SkipChoiceBlock. Any other record is passed over and the skip cleared.
  if (gIfSkip == 1 && record->Opcode() != kOpBlockOpen) {
    if (OpensChoiceBlock(record->Opcode())) return SkipChoiceBlock(*record);
    gIfSkip = 0;
    script.pc = gWorkingPc;
    return 0;
  }
  return DispatchInstruction(*record);
}
