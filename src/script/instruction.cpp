/*
 * Decodes one compiled instruction at a time. At checks a record's header and bounds, and later
 * reads advance a cursor that never leaves the record; a read past the end sets a lasting damaged
 * flag instead. Expressions inside a record run through EvaluateExpression with the slot's code
 * narrowed to the record's end. Handlers finish through the End functions, which store gWorkingPc
 * as the slot's pc.
 */
#include "script/instruction.h"

#include <algorithm>
#include <string>

#include "common/script_error.h"
#include "common/sjis.h"
#include "script/compiled_script.h"
#include "script/expression.h"
#include "script/interpreter.h"
#include "script/script_slots.h"
#include "script/step_loop.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

int32_t CodeSize(const ScriptSlot& slot) {
  return std::clamp(slot.code_size, 0, kScriptCodeCapacity);
}

// Keeps the evaluator inside one record by narrowing the slot's code while it runs.
class CodeLimit {
 public:
  CodeLimit(ScriptSlot& slot, int32_t end) : slot_(slot), size_(slot.code_size) {
    slot_.code_size = end;
  }
  ~CodeLimit() { slot_.code_size = size_; }
  CodeLimit(const CodeLimit&) = delete;
  CodeLimit& operator=(const CodeLimit&) = delete;

 private:
  ScriptSlot& slot_;
  int32_t size_;
};

// Every End function goes through here, so the slot's saved pc is whatever gWorkingPc holds when
// the handler finishes.
int StoreAndReturn(int slot, int result) {
  gScriptSlots[static_cast<size_t>(slot)].pc = gWorkingPc;
  return result;
}

}  // namespace

std::optional<InstructionRecord> InstructionRecord::At(int slot, int32_t offset) {
  if (slot < 0 || slot >= kScriptSlotCount) return std::nullopt;
  const ScriptSlot& script = gScriptSlots[static_cast<size_t>(slot)];
  int32_t size = CodeSize(script);
  // The offset must leave room for the header and at least one body byte inside the clamped code,
  // so the header reads below stay in bounds.
  if (offset < 0 || offset > size - static_cast<int32_t>(kInstructionHeaderSize) - 1) {
    return std::nullopt;
  }
  auto at = static_cast<size_t>(offset);
  uint8_t length = script.code[at + 2];
  int32_t end = offset + static_cast<int32_t>(kInstructionHeaderSize) + length;
  // A zero length, or a body that runs past the code size, gives no record.
  if (length == 0 || end > size) return std::nullopt;
  auto line = static_cast<int16_t>(script.code[at] | script.code[at + 1] << 8);
  return InstructionRecord(slot, offset, end, line, script.code[at + 3]);
}

const uint8_t* InstructionRecord::Take(int32_t count) {
  // Once damaged, every later read fails too, so a handler can read all its fields and check
  // Damaged() once.
  if (damaged_ || end_ - cursor_ < count) {
    damaged_ = true;
    return nullptr;
  }
  const uint8_t* bytes =
      &gScriptSlots[static_cast<size_t>(slot_)].code[static_cast<size_t>(cursor_)];
  cursor_ += count;
  return bytes;
}

uint8_t InstructionRecord::U8() {
  const uint8_t* bytes = Take(1);
  return bytes ? bytes[0] : 0;
}

uint16_t InstructionRecord::U16() {
  const uint8_t* bytes = Take(2);
  return bytes ? static_cast<uint16_t>(bytes[0] | bytes[1] << 8) : 0;
}

int16_t InstructionRecord::I16() {
  return static_cast<int16_t>(U16());
}

int32_t InstructionRecord::I32() {
  const uint8_t* bytes = Take(4);
  if (!bytes) return 0;
  uint32_t value =
      bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return static_cast<int32_t>(value);
}

std::string InstructionRecord::Text() {
  uint16_t index = U16();
  // The no-variable index means no text and is not damage. Any other index past the slot's strings
  // marks the record damaged.
  if (damaged_ || index == kNoVariable) return {};
  const auto& strings = gScriptSlots[static_cast<size_t>(slot_)].strings;
  if (index >= strings.size()) {
    damaged_ = true;
    return {};
  }
  return strings[index];
}

bool InstructionRecord::AtEndToken() const {
  return !damaged_ && cursor_ < end_ &&
         gScriptSlots[static_cast<size_t>(slot_)].code[static_cast<size_t>(cursor_)] == kTokenEnd;
}

int InstructionRecord::Evaluate(int mode) {
  if (damaged_) return 0;
  // The evaluator reads from gWorkingPc, so it is pointed at the cursor here and restored
  // afterwards.
  int32_t working_pc = gWorkingPc;
  gWorkingPc = cursor_;
  int result;
  {
    // The narrowed size stops the evaluator's reader at this record's end. The size is restored
    // when this block closes.
    CodeLimit limit(gScriptSlots[static_cast<size_t>(slot_)], end_);
    result = EvaluateExpression(mode, slot_);
  }
  // Later fields are read from just after the expression's end token.
  cursor_ = gWorkingPc;
  gWorkingPc = working_pc;
  return result;
}

int InstructionRecord::Condition() {
  return Evaluate(kConditionMode);
}

void InstructionRecord::Assignment() {
  Evaluate(kAssignmentMode);
}

int EndGoOn(int slot) {
  gJustLoaded = 0;
  // A nonzero SysStepEachLine makes going on return 1, as EndYield does.
  return StoreAndReturn(slot, gSystemVariables[SysStepEachLine] != 0 ? 1 : 0);
}

int EndYield(int slot) {
  return StoreAndReturn(slot, 1);
}

int EndStop(int slot) {
  gStopStepping = 1;
  return StoreAndReturn(slot, 1);
}

int EndDamaged(const InstructionRecord& record) {
  const ScriptSlot& script = gScriptSlots[static_cast<size_t>(record.Slot())];
  ReportScriptError(
      1, Sjis("命令が壊れている: ") + script.name + "(" + std::to_string(record.Line()) + ")",
      "a compiled instruction of script " + script.name + " runs past its record; it is skipped");
  // Play resumes after the damaged record, however much the handler had read.
  gWorkingPc = record.End();
  return EndGoOn(record.Slot());
}
