#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The stored form of a compiled script (all numbers little-endian):
//   0 int32 bytes after the header (not read)   4 int32 C: code size, closing 0 byte included
//   8 uint16 S: strings   10 uint16 N: labels   12 uint16 source line count   14 uint16 0
//   16: C bytes of code (instruction records, then one 0 byte), N uint16 label offsets,
//   S NUL-terminated strings, N NUL-terminated label names; a definition file's record then holds
//   S uint32 source lines, one per string (0-based), past the bytes the header counts.
// An instruction record: int16 source line, uint8 L (body length), then L bytes: the opcode and
// its operands.
inline constexpr size_t kCompiledScriptHeaderSize = 16;
inline constexpr size_t kInstructionHeaderSize = 3;

// A compiled script taken apart, viewing the bytes it was parsed from.
struct CompiledScriptView {
  std::span<const uint8_t> code;
  std::vector<uint16_t> label_offsets;
  std::vector<std::string_view> strings;
  std::vector<std::string_view> label_names;
  std::vector<uint32_t> string_lines;  // empty when the record has none
};

// Parses an (unscrambled) record. Nothing when it does not fit a script slot or its parts do not
// lie inside the bytes: code over 60000 bytes, more than 256 labels, a label beyond the code, a
// table or string running past the end, a string without its NUL. Bytes after the label names
// that are not one source line per string are left unread.
std::optional<CompiledScriptView> ParseCompiledScript(std::span<const uint8_t> record);
