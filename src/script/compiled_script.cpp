/*
 * Parses a compiled script record. The layout is a 4-byte field, the code size, the string and
 * label counts and 4 more bytes, then the code, one 16-bit offset per label, the strings, the
 * label names and, optionally, one 32-bit line number per string. A short record or an
 * out-of-range field gives std::nullopt.
 */
#include "script/compiled_script.h"

#include "common/byte_reader.h"
#include "script/script_slots.h"

namespace {

bool ReadStrings(ByteReader& reader, size_t count, std::vector<std::string_view>& out) {
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    // Each string is read up to its terminator, searching no further than the end of the record.
    auto text = reader.CString(reader.Remaining());
    if (!text) return false;
    out.push_back(*text);
  }
  return true;
}

}  // namespace

std::optional<CompiledScriptView> ParseCompiledScript(std::span<const uint8_t> record) {
  ByteReader reader(record);
  reader.Skip(4);
  auto code_size = reader.I32();
  auto string_count = reader.U16();
  auto label_count = reader.U16();
  if (!reader.Skip(4) || !code_size || !string_count || !label_count) return std::nullopt;
  // The code size must lie in 0..kScriptCodeCapacity, and there may be at most kMaxScriptLabels
  // labels.
  if (*code_size < 0 || *code_size > kScriptCodeCapacity || *label_count > kMaxScriptLabels) {
    return std::nullopt;
  }

  CompiledScriptView script;
  auto code = reader.Bytes(static_cast<size_t>(*code_size));
  if (!code) return std::nullopt;
  script.code = *code;
  for (int i = 0; i < *label_count; ++i) {
    auto offset = reader.U16();
    // Every label offset must point inside the code.
    if (!offset || *offset >= *code_size) return std::nullopt;
    script.label_offsets.push_back(*offset);
  }
  if (!ReadStrings(reader, *string_count, script.strings) ||
      !ReadStrings(reader, *label_count, script.label_names)) {
    return std::nullopt;
  }
  // The line table is read only when exactly four bytes per string remain; otherwise
  // `string_lines` stays empty.
  if (reader.Remaining() == 4 * size_t{*string_count}) {
    for (uint16_t i = 0; i < *string_count; ++i) script.string_lines.push_back(*reader.U32());
  }
  return script;
}
