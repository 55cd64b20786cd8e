/*
 * Builds the stored record of a compiled script from its parts, laid out as ParseCompiledScript
 * reads it, and appends instruction records to a code buffer.
 */
#include "script/compiler/compiled_script_writer.h"

#include <stdexcept>

#include "common/byte_writer.h"

std::vector<uint8_t> WriteCompiledScript(const CompiledScriptParts& script) {
  // The counts are stored in 16 bits, so larger ones throw std::length_error instead of wrapping.
  if (script.strings.size() > 0xFFFF || script.labels.size() > 0xFFFF) {
    throw std::length_error("too many strings or labels for a compiled script");
  }
  if (!script.string_lines.empty() && script.string_lines.size() != script.strings.size()) {
    throw std::length_error("string lines do not match the strings");
  }
  // The first header field counts the code, the label offsets and the NUL-terminated texts, but
  // not the string lines written after them.
  size_t follows = script.code.size() + 2 * script.labels.size();
  for (const auto& text : script.strings) follows += text.size() + 1;
  for (const auto& label : script.labels) follows += label.name.size() + 1;

  ByteWriter out;
  out.U32(static_cast<uint32_t>(follows));
  out.U32(static_cast<uint32_t>(script.code.size()));
  out.U16(static_cast<uint16_t>(script.strings.size()));
  out.U16(static_cast<uint16_t>(script.labels.size()));
  out.U16(script.source_lines);
  out.U16(0);
  // The code is copied as given, so its closing 0 byte must already be in it.
  out.Bytes(script.code);
  for (const auto& label : script.labels) out.U16(label.offset);
  for (const auto& text : script.strings) {
    out.Text(text);
    out.U8(0);
  }
  for (const auto& label : script.labels) {
    out.Text(label.name);
    out.U8(0);
  }
  for (uint32_t line : script.string_lines) out.U32(line);
  return out.Take();
}

void AppendInstruction(std::vector<uint8_t>& code, int16_t line, uint8_t opcode,
                       std::span<const uint8_t> operands) {
  // The length byte includes the opcode, so 254 operands give the largest body, 255 bytes.
  if (operands.size() > 254) throw std::length_error("instruction body over 255 bytes");
  // The line is written low byte first; a negative line keeps its two's-complement bits.
  auto raw_line = static_cast<uint16_t>(line);
  code.push_back(static_cast<uint8_t>(raw_line));
  code.push_back(static_cast<uint8_t>(raw_line >> 8));
  code.push_back(static_cast<uint8_t>(operands.size() + 1));
  code.push_back(opcode);
  code.insert(code.end(), operands.begin(), operands.end());
}
