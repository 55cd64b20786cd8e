#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Writer of the engine's compiled-script record, shared by the script compiler and the tests.

struct CompiledLabel {
  std::string name;
  uint16_t offset;  // code offset where execution continues
};

struct CompiledScriptParts {
  std::vector<uint8_t> code;  // instruction records and the closing 0 byte
  std::vector<std::string> strings;
  std::vector<CompiledLabel> labels;
  uint16_t source_lines = 0;  // lines of the source file
  // A definition file's: the 0-based source line of each string; empty for a script.
  std::vector<uint32_t> string_lines;
};

// The stored (plain) record: the 16-byte header, the code, the label offsets, the strings and the
// label names, then any string lines (after the bytes the header counts).
std::vector<uint8_t> WriteCompiledScript(const CompiledScriptParts& script);

// Appends one instruction record: source line, body length, opcode, operands.
void AppendInstruction(std::vector<uint8_t>& code, int16_t line, uint8_t opcode,
                       std::span<const uint8_t> operands = {});
