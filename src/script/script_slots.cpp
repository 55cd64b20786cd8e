/*
 * Copies a parsed compiled script into a slot, and moves slot 0's pc to a source line by walking
 * its instruction records from the start.
 */
#include "script/script_slots.h"

#include <algorithm>
#include <span>
#include <string>

#include "common/byte_reader.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "script/compiled_script.h"

void StoreCompiledScript(ScriptSlot& slot, const CompiledScriptView& script) {
  slot.code_size = static_cast<int32_t>(script.code.size());
  std::copy(script.code.begin(), script.code.end(), slot.code.begin());
  slot.strings.assign(script.strings.begin(), script.strings.end());
  slot.string_lines = script.string_lines;
  slot.label_names.assign(script.label_names.begin(), script.label_names.end());
  // Zeroing first leaves no offsets from the previous script past the new script's labels.
  slot.label_offsets.fill(0);
  std::copy(script.label_offsets.begin(), script.label_offsets.end(), slot.label_offsets.begin());
}

void SeekScriptToLine(int32_t line) {
  ScriptSlot& slot = gScriptSlots[0];
  std::span<const uint8_t> code(
      slot.code.data(), static_cast<size_t>(std::clamp(slot.code_size, 0, kScriptCodeCapacity)));
  size_t pos = 0;
  for (;;) {
    auto record_line = ReadI16At(code, pos);
    // Each record starts with a 16-bit source line, with a length byte at pos + 2; the next record
    // begins after the header and that length, and a zero length ends the walk.
    auto length = pos + 2 < code.size() ? code[pos + 2] : 0;
    size_t next = pos + kInstructionHeaderSize + length;
    if (!record_line || length == 0 || next > code.size()) {
      ReportScriptError(1, Sjis("再開する行がない: ") + std::to_string(line),
                        "script " + slot.name + " has no line to resume from at or after it");
      break;
    }
    if (*record_line >= line) break;
    pos = next;
  }
  slot.pc = static_cast<int32_t>(pos);
}
