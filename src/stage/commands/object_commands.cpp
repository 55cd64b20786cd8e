/*
 * Handles the script-object opcodes and opcode 64's rows of cells. It sets, deletes, moves and
 * clears objects and writes their system cells. Each handler reads its operands, ends with
 * EndDamaged on a damaged record, and then acts on gSystemVariables or the object functions.
 */
#include <string>
#include <vector>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/input/input_poll.h"
#include "script/command_table.h"
#include "script/instruction.h"
#include "script/step_loop.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/commands/stage_commands.h"
#include "stage/layers/layer_animation.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/script_objects.h"
#include "stage/layers/sprite_layout.h"

namespace {

// Passed to DeleteScriptObject to delete every object.
constexpr int kAllObjects = 255;
// Opcode 58's values 0..3 are kept in S199; any other clears every object.
constexpr int kLastClearValue = 3;
// Opcode 64's cells run in rows of 20 from S400; the thirty-first row would pass S999.
constexpr int kFlaggedRows = 30;

int HandleObjectSet(InstructionRecord& record) {
  int k = record.U8();
  // Object names are upper-cased, ASCII letters only.
  std::string name = ToUpperAscii(record.Text());
  int x = record.I16();
  int y = record.I16();
  // A trailing byte is read only to consume it.
  record.U8();
  if (record.Damaged()) return EndDamaged(record);
  SetScriptObject(k, name, x, y);
  gStepAgain = 1;
  return EndGoOn(record.Slot());
}

int HandleObjectDelete(InstructionRecord& record) {
  int k = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  DeleteScriptObject(k);
  gStepAgain = 1;
  return EndGoOn(record.Slot());
}

int HandleObjectMove(InstructionRecord& record) {
  int kind = record.U8();
  int k = record.U8();
  int ms = record.I16();
  int x = record.I16();
  int y = record.I16();
  record.I16();
  if (record.Damaged()) return EndDamaged(record);
  {
    // hold lives only while the animation runs.
    InputHoldBack hold;
    AnimateScriptObject(kind, k, ms, x, y);
  }
  return EndGoOn(record.Slot());
}

// OBJ: the object number, then the values of its cells from x on.
int HandleObjectValues(InstructionRecord& record) {
  // n counts every operand, including the object number in operand 0.
  int n = record.U8();
  std::vector<uint16_t> operands;
  for (int i = 0; i < n; ++i) operands.push_back(record.U16());
  if (record.Damaged()) return EndDamaged(record);
  // With no operands there is no object number, so nothing is done.
  if (operands.empty()) return EndGoOn(record.Slot());
  int32_t k = GetOperandValue(operands[0]);
  // A number that is not a script object is ignored without a report.
  if (!IsScriptObject(k)) return EndGoOn(record.Slot());
  // Operand i goes to cell i of object k. For k = 2, operand 1 lands at ScriptObjectRecord + 2 ×
  // ScriptObjectCells + 1.
  for (int i = 1; i < n; ++i) {
    // Cells past the object's eight are the next objects' (at most S702 for object 31).
    gSystemVariables[static_cast<size_t>(ScriptObjectRecord + ScriptObjectCells * k + i)] =
        GetOperandValue(operands[static_cast<size_t>(i)]);
  }
  return EndGoOn(record.Slot());
}

int HandleObjectClear(InstructionRecord& record) {
  int v = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  // Values 0 and 1 set gStepAgain.
  if (v < 2) gStepAgain = 1;
  // v = 2 is stored as given. v = 4 or more deletes every object and zeroes all their cells.
  if (v <= kLastClearValue) {
    gSystemVariables[SysObjectClearValue] = v;
    return EndGoOn(record.Slot());
  }
  DeleteScriptObject(kAllObjects);
  for (int cell = ScriptObjectRecord;
       cell < ScriptObjectRecord + ScriptObjectCells * ScriptObjectCount; ++cell) {
    gSystemVariables[static_cast<size_t>(cell)] = 0;
  }
  gSystemVariables[SysObjectClearValue] = 0;
  return EndGoOn(record.Slot());
}

int HandleFlaggedValues(InstructionRecord& record) {
  int k = record.U8();
  uint16_t a = record.U16();
  uint16_t b = record.U16();
  if (record.Damaged()) return EndDamaged(record);
  // Rows 30 and up are reported and nothing is written.
  if (k >= kFlaggedRows) {
    ReportScriptError(1, Sjis("命令64の番号が範囲外: ") + std::to_string(k),
                      "rows of command 64 run 0.." + std::to_string(kFlaggedRows - 1));
    return EndGoOn(record.Slot());
  }
  // Row k starts at SysOpcode64Cells + SysOpcode64Stride × k.
  int32_t* row = &gSystemVariables[static_cast<size_t>(SysOpcode64Cells + SysOpcode64Stride * k)];
  // A nonzero first cell keeps its value. Only 0 becomes 1.
  if (row[0] == 0) row[0] = 1;
  row[1] = GetOperandValue(a);
  row[2] = GetOperandValue(b);
  return EndGoOn(record.Slot());
}

}  // namespace

void BindObjectCommands() {
  constexpr OpcodeOwner kStage = OpcodeOwner::kStage;
  BindCommandHandler(kStage, kOpObjectSet, HandleObjectSet);
  BindCommandHandler(kStage, kOpObjectDelete, HandleObjectDelete);
  BindCommandHandler(kStage, kOpObjectMove, HandleObjectMove);
  BindCommandHandler(kStage, kOpObjectValues, HandleObjectValues);
  BindCommandHandler(kStage, kOpObjectClear, HandleObjectClear);
  BindCommandHandler(kStage, kOpFlaggedValues, HandleFlaggedValues);
}
