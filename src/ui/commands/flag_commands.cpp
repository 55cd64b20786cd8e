/*
 * Handles the script commands that write flag and variable stores and the extras' seen records,
 * bound into the UI's command table by BindFlagCommands. Each handler reads all of its operands
 * first, then checks the record once for damage before touching any store. Ranges are cut to the
 * store's size, and the part past it is reported in one message. Writes to the E flags, read
 * flags, seen flags, and the unlock-all command are followed by WriteSystemData.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/extras_calls.h"
#include "script/command_table.h"
#include "script/instruction.h"
#include "script/opcodes.h"
#include "script/variables.h"
#include "ui/commands/ui_commands.h"
#include "ui/save/system_data_file.h"

namespace {

// The stores FLAGSET and FLAGSET2 write, by the kind the compiler derives from their first letter.
enum FlagKind : uint8_t { kKindE = 0, kKindF = 1, kKindV = 2, kKindS = 3 };

// Elements of a kind's store; 0 for a kind without one.
int32_t StoreSize(int kind) {
  // A kind outside E, F, V and S gets 0, which makes both FLAGSET commands do nothing but go on.
  switch (kind) {
    case kKindE:
      return 1000;
    case kKindF:
      return 10000;
    case kKindV:
      return static_cast<int32_t>(gVarV.size());
    case kKindS:
      return static_cast<int32_t>(gSystemVariables.size());
    default:
      return 0;
  }
}

// Flags follow the value's truth; V and S are written by index into their arrays (through
// SetVariable, V10000 would be B0), a zero only when `write_zero`.
void WriteElement(int kind, int32_t index, int16_t value, bool write_zero) {
  switch (kind) {
    case kKindE:
      value != 0 ? SetGlobalFlag(index) : ClearGlobalFlag(index);
      break;
    case kKindF:
      value != 0 ? SetGameFlag(index) : ClearGameFlag(index);
      break;
    case kKindV:
      if (value != 0 || write_zero) gVarV[static_cast<size_t>(index)] = value;
      break;
    case kKindS:
      if (value != 0 || write_zero) gSystemVariables[static_cast<size_t>(index)] = value;
      break;
    default:
      break;
  }
}

// One report for all the indexes of a command that lie past its store.
void ReportPastStore(const InstructionRecord& record, int32_t first, int32_t last) {
  ReportScriptError(1,
                    std::string(kOpcodeTable[record.Opcode()].name) + Sjis(": 番号が範囲外: ") +
                        std::to_string(first) + ".." + std::to_string(last),
                    "these numbers are past the store; they are left alone");
}

int HandleFlagSet(InstructionRecord& record) {
  int kind = record.U8();
  int32_t first = record.U16();
  int32_t last = record.U16();
  int16_t value = record.I16();
  if (record.Damaged()) return EndDamaged(record);
  int32_t size = StoreSize(kind);
  if (size == 0) return EndGoOn(record.Slot());
  // The report covers only the indexes past the store: with size 1000, a range 990..1005 reports
  // 1000..1005 and writes 990..999.
  if (first <= last && last >= size) ReportPastStore(record, std::max(first, size), last);
  // A reversed range writes nothing; for V and S, a value of 0 writes nothing either, while flags
  // are cleared.
  for (int32_t i = first; i <= std::min(last, size - 1); ++i) WriteElement(kind, i, value, false);
  if (kind == kKindE) WriteSystemData();
  return EndGoOn(record.Slot());
}

int HandleFlagSet2(InstructionRecord& record) {
  int kind = record.U8();
  int count = record.U8();
  int32_t first = record.U16();
  int16_t values[255];
  // count is one byte, so it can never exceed the 255 slots.
  for (int k = 0; k < count; ++k) values[k] = record.I16();
  if (record.Damaged()) return EndDamaged(record);
  int32_t size = StoreSize(kind);
  if (size == 0) return EndGoOn(record.Slot());
  int32_t last = first + count - 1;
  // A count of 0 makes last first minus 1, so nothing is reported or written; unlike FLAGSET,
  // zeros are written to V and S.
  if (count > 0 && last >= size) ReportPastStore(record, std::max(first, size), last);
  for (int k = 0; k < count && first + k < size; ++k)
    WriteElement(kind, first + k, values[k], true);
  if (kind == kKindE) WriteSystemData();
  return EndGoOn(record.Slot());
}

int HandleReadFlag(InstructionRecord& record) {
  int set = record.U8();
  int32_t first = record.I32();
  int32_t last = record.I32();
  if (record.Damaged()) return EndDamaged(record);
  // Only the lines the read flags can hold: a wide range must not turn 2^31 times.
  for (int32_t i = std::max(first, 0); i <= std::min(last, kReadFlagCount - 1); ++i) {
    set != 0 ? SetReadFlag(i) : ClearReadFlag(i);
  }
  WriteSystemData();
  return EndGoOn(record.Slot());
}

int HandleSeenFlag(InstructionRecord& record) {
  int set = record.U8();
  std::string first_name = record.Text();
  std::string last_name = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  // Without a bound CG index call, the command ends through EndNotBuilt instead of running.
  if (!gExtrasCalls.CgMasterIndex.IsBound()) return EndNotBuilt(record);
  int first = gExtrasCalls.CgMasterIndex(first_name);
  int last = gExtrasCalls.CgMasterIndex(last_name);
  // A negative index for either name, or names in reverse order, skips the command silently.
  if (first < 0 || last < 0 || first > last) return EndGoOn(record.Slot());
  for (int i = first; i <= last; ++i) set != 0 ? SetSeenFlag(i) : ClearSeenFlag(i);
  WriteSystemData();
  return EndGoOn(record.Slot());
}

int HandleGraphicEntry(InstructionRecord& record) {
  std::string name = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  if (!gExtrasCalls.MarkCgSeen.IsBound()) return EndNotBuilt(record);
  // Unlike the other extras commands, this one does not call WriteSystemData itself.
  gExtrasCalls.MarkCgSeen(name);
  return EndGoOn(record.Slot());
}

int HandleFullOpen(InstructionRecord& record) {
  if (!gExtrasCalls.UnlockAllViews.IsBound()) return EndNotBuilt(record);
  gExtrasCalls.UnlockAllViews();
  WriteSystemData();
  return EndGoOn(record.Slot());
}

}  // namespace

// Every handler is bound under the UI owner, each to its opcode.
void BindFlagCommands() {
  constexpr OpcodeOwner kUi = OpcodeOwner::kUi;
  BindCommandHandler(kUi, kOpFlagSet, HandleFlagSet);
  BindCommandHandler(kUi, kOpFlagSet2, HandleFlagSet2);
  BindCommandHandler(kUi, kOpReadFlag, HandleReadFlag);
  BindCommandHandler(kUi, kOpSeenFlag, HandleSeenFlag);
  BindCommandHandler(kUi, kOpGraphicEntry, HandleGraphicEntry);
  BindCommandHandler(kUi, kOpFullOpen, HandleFullOpen);
}
