/*
 * Carries out the compiled records that steer play. Each handler reads its operands from the
 * record, changes the shared working pc, block-nest level or if-skip state, and finishes through
 * an End function that stores the pc in the slot. gIfSkip links the handlers: a condition sets it,
 * the next block open uses it up, and an else reads what it left.
 */
#include <optional>
#include <string>

#include "common/routing.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "script/call_stack.h"
#include "script/choice_table.h"
#include "script/control_handlers.h"
#include "script/instruction.h"
#include "script/interpreter.h"
#include "script/opcodes.h"
#include "script/script_labels.h"
#include "script/script_slots.h"
#include "script/step_loop.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

void ReportNestError() {
  static const std::string text = Sjis("ブロックネストエラー。停止します。");
  ReportScriptError(1, text, "a \"}\" with no open block; the scene stops");
}

// The block-nest level the current call depth started from.
int32_t CallDepthNestLevel() {
  // A depth outside 1..kMaxCallDepth has no frame to read, so the level falls back to 0.
  if (gCallDepth <= 0 || gCallDepth > kMaxCallDepth) return 0;
  return gCallFrames[static_cast<size_t>(gCallDepth - 1)].block_nest;
}

}  // namespace

int HandleLine(InstructionRecord& record) {
  gStepAgain = 1;
  return EndGoOn(record.Slot());
}

int HandleAssignment(InstructionRecord& record) {
  record.Assignment();
  return EndGoOn(record.Slot());
}

int HandleNoAction(InstructionRecord& record) {
  return EndGoOn(record.Slot());
}

int HandleBlockOpen(InstructionRecord& record) {
  record.U8();
  uint16_t end = record.U16();
  if (record.Damaged()) return EndDamaged(record);
  // After a false condition the whole block is passed over by jumping to its end offset. The state
  // moves to 2 so that a following else knows the body was skipped, and the nest level stays as it
  // is.
  if (gIfSkip == 1) {
    gWorkingPc = end;
    gIfSkip = 2;
  } else {
    // Deeper levels have no choice table; plain blocks still count them.
    if (gBlockNest + 1 >= kChoiceLevels) {
      ReportScriptError(1, Sjis("ブロックネストが10段を超えた: ") + std::to_string(record.Line()),
                        "a block opened inside 9 open ones; choices in it are not kept");
    }
    ++gBlockNest;
  }
  return EndGoOn(record.Slot());
}

int HandleBlockClose(InstructionRecord& record) {
  uint8_t type = record.U8();
  uint16_t target = record.U16();
  if (record.Damaged()) return EndDamaged(record);
  // A "}" without its "{" halts the scene; the level never goes below 0.
  bool unmatched = gBlockNest <= 0;
  if (unmatched) {
    ReportNestError();
    gSceneMode = kSceneHalted;
  } else {
    --gBlockNest;
  }
  gSystemVariables[SysSaveBlockNest] = gBlockNest;
  // A loop block's close jumps back to `target` even when the close was unmatched.
  if (type == kLoopBlock) gWorkingPc = target;
  return unmatched ? EndStop(record.Slot()) : EndGoOn(record.Slot());
}

int HandleCondition(InstructionRecord& record) {
  // A true condition gives 0 (run the block) and a false one gives 1 (skip the next block).
  gIfSkip = 1 - record.Condition();
  return EndGoOn(record.Slot());
}

int HandleElse(InstructionRecord& record) {
  // 2 means the if-body was skipped, so the else block runs (0). Otherwise the else block is
  // skipped (1).
  gIfSkip = gIfSkip == 2 ? 0 : 1;
  return EndGoOn(record.Slot());
}

int HandleChoiceExit(InstructionRecord& record) {
  int32_t level = gBlockNest;
  bool in_choice = level >= 0 && level < kChoiceLevels;
  // The jump is taken only when the current level's table points at a real block-close record, so
  // an unset or stale table cannot send play elsewhere.
  int32_t end = in_choice ? gChoiceTables[static_cast<size_t>(level)].block_end : 0;
  auto close = InstructionRecord::At(record.Slot(), end);
  if (in_choice && close && close->Opcode() == kOpBlockClose) {
    gWorkingPc = end;
  } else {
    ReportScriptError(1, Sjis("選択肢の外: ") + std::to_string(record.Line()),
                      "a choice exit outside every choice block; play goes on after it");
  }
  return EndGoOn(record.Slot());
}

int HandleGo(InstructionRecord& record) {
  std::string label = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  const ScriptSlot& script = gScriptSlots[static_cast<size_t>(record.Slot())];
  auto offset = FindLabel(script, label);
  if (offset) {
    gWorkingPc = *offset;
    // A go leaves every block opened since the current call began, so the level returns to the one
    // saved for this call depth.
    gBlockNest = CallDepthNestLevel();
  } else {
    ReportMissingLabel(script, label);
  }
  return EndGoOn(record.Slot());
}
