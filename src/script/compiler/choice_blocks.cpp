#include <optional>
#include <string>
#include <vector>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/ui_calls.h"
#include "script/choice_table.h"
#include "script/control_handlers.h"
#include "script/instruction.h"
#include "script/interpreter.h"
#include "script/opcodes.h"
#include "script/script_slots.h"
#include "script/step_loop.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

// A choice record and the option records its table points at.
struct ChoiceBlock {
  uint16_t preset_variable = kNoVariable;
  std::string map_name;
  size_t count = 0;                        // options in the table
  std::vector<InstructionRecord> options;  // cursors on their conditions
  std::vector<std::string> texts;
  int32_t block_end = 0;
};

bool IsRecordOf(int slot, int32_t offset, uint8_t opcode) {
  auto record = InstructionRecord::At(slot, offset);
  return record && record->Opcode() == opcode;
}

// Reads the choice record. Nothing when it or its closing "}" is damaged; options that are not
// whole "<" records leave `options` short of the table's count.
std::optional<ChoiceBlock> ReadChoiceBlock(InstructionRecord& record) {
  ChoiceBlock block;
  uint8_t opcode = record.Opcode();
  if (opcode == kOpSelect || opcode == kOpCjmp) block.preset_variable = record.U16();
  if (opcode == kOpClickMap) block.map_name = record.Text();
  block.count = record.U8();
  std::vector<uint16_t> offsets;
  for (size_t i = 0; i < block.count; ++i) offsets.push_back(record.U16());
  block.block_end = record.U16();
  if (record.Damaged() || !IsRecordOf(record.Slot(), block.block_end, kOpBlockClose)) {
    return std::nullopt;
  }
  for (uint16_t offset : offsets) {
    auto option = InstructionRecord::At(record.Slot(), offset);
    if (!option || option->Opcode() != kOpOption) break;
    std::string text = option->Text();
    if (option->Damaged()) break;
    block.options.push_back(*option);
    block.texts.push_back(std::move(text));
  }
  return block;
}

// The option's place when the preset names one, else nothing. A preset outside 1..n is reported
// and ignored.
std::optional<size_t> PresetOption(const ChoiceBlock& block, uint8_t opcode) {
  if (block.preset_variable == kNoVariable) return std::nullopt;
  auto preset = static_cast<uint32_t>(GetVariableValue(block.preset_variable));
  if (opcode == kOpCjmp) ++preset;
  if (preset == 0) return std::nullopt;
  if (preset > block.options.size()) {
    ReportScriptError(
        1, Sjis("選択肢の番号が範囲外: ") + std::to_string(static_cast<int32_t>(preset)),
        "the preset option runs 1.." + std::to_string(block.options.size()) + "; none is preset");
    return std::nullopt;
  }
  return preset - 1;
}

// Fills the level's table with the options whose condition holds. Returns the first option whose
// condition (not the always-shown end token) is true, or n.
size_t FillChoiceTable(ChoiceBlock& block, ChoiceTable& table) {
  size_t count = block.options.size();
  size_t first = count;
  size_t shown = 0;
  gChoiceEnabled.fill(0);
  for (size_t i = 0; i < count; ++i) {
    InstructionRecord& option = block.options[i];
    gChoiceEnabled[i] = 1;
    bool visible = option.AtEndToken();
    if (!visible) {
      visible = option.Condition() != 0;
      if (visible && first == count) first = i;
    }
    if (!visible) {
      gChoiceEnabled[i] = 0;
      continue;
    }
    if (ToUpperAscii(block.texts[i]) == "CANCEL") {
      gChoiceEnabled[i] = 0;
      gChoiceCancelTarget = option.End();
      continue;
    }
    table.texts[shown] = block.texts[i];
    table.body_pcs[shown] = option.End();
    ++shown;
  }
  table.shown = static_cast<int32_t>(shown);
  table.options = static_cast<int32_t>(count);
  table.block_end = block.block_end;
  return first;
}

int ContinueAt(int slot, int32_t pc) {
  gScriptSlots[static_cast<size_t>(slot)].pc = pc;
  return 0;
}

}  // namespace

bool OpensChoiceBlock(uint8_t opcode) {
  return opcode == kOpSelect || opcode == kOpClickMap || opcode == kOpSwitch || opcode == kOpCjmp;
}

int SkipChoiceBlock(InstructionRecord& record) {
  auto block = ReadChoiceBlock(record);
  auto close = block ? InstructionRecord::At(record.Slot(), block->block_end) : std::nullopt;
  // Passed over whole, as a skipped block is, so that an ELSE after it runs its part; a damaged
  // block loses only its choice record.
  gIfSkip = close ? 2 : 0;
  return ContinueAt(record.Slot(), close ? close->End() : record.End());
}

int HandleChoiceBlock(InstructionRecord& record) {
  auto block = ReadChoiceBlock(record);
  if (!block) return EndDamaged(record);
  int slot = record.Slot();
  uint8_t opcode = record.Opcode();

  gUiCalls.ClearPendingNamePlate();
  gChoiceCancelTarget = 0;
  ++gBlockNest;
  gSystemVariables[SysSaveBlockNest] = gBlockNest;
  int32_t level = gBlockNest;
  // A choice the tables cannot hold is passed over: its "}" closes the level.
  size_t count = block->count;
  if (level >= kChoiceLevels || count > kMaxChoiceOptions || block->options.size() != count) {
    ReportScriptError(1, Sjis("選択肢が壊れている: ") + std::to_string(record.Line()),
                      "a choice nested too deep, with over " + std::to_string(kMaxChoiceOptions) +
                          " options, or damaged; it is passed over");
    return ContinueAt(slot, block->block_end);
  }

  ChoiceTable& table = gChoiceTables[static_cast<size_t>(level)];
  size_t first = FillChoiceTable(*block, table);
  if (opcode == kOpSwitch) {
    return ContinueAt(slot, first < count ? block->options[first].End() : block->block_end);
  }
  if (auto preset = PresetOption(*block, opcode)) {
    return ContinueAt(slot, block->options[*preset].End());
  }

  // Until an option is picked the pc rests on the first option, whose "<" leads to the block end.
  gScriptSlots[static_cast<size_t>(slot)].pc =
      count > 0 ? block->options[0].Start() : block->block_end;
  if (opcode == kOpSelect) gUiCalls.StartChoice();
  if (opcode == kOpClickMap) gUiCalls.StartClickMap(block->map_name);
  gStepAgain = 0;
  gStopStepping = 1;
  gChoiceWaits = 1;
  return 1;
}
