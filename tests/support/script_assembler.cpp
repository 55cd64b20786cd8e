/*
 * Lays out compiled script records in a byte vector, interning operand strings and collecting
 * labels. It keeps stacks of open blocks and choices whose zeroed offset fields are patched once
 * the records they point to are placed. Calls must nest: Open after If, Else or Loop, one Close
 * per Open, and between a choice record and EndChoice exactly as many Option calls as the choice
 * declared. Parts then hands the code with a closing 0, the strings, the labels and the record
 * count to the writer.
 */
#include "script_assembler.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr uint8_t kEndToken = 0xFF;
constexpr uint16_t kEmptyString = 0xFFFF;

void AppendU16(ScriptBytes& bytes, uint16_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

ScriptBytes WithEnd(ScriptBytes tokens) {
  tokens.push_back(kEndToken);
  return tokens;
}

}  // namespace

// High byte first: variable 0x0102 gives {0x01, 0x02}.
ScriptBytes VarToken(uint16_t variable) {
  return {static_cast<uint8_t>(variable >> 8), static_cast<uint8_t>(variable)};
}

// The tag byte gives the width, and the value follows little-endian. 200 gives {0xEB, 0xC8} and
// 300 gives {0xEC, 0x2C, 0x01}. -1 lies outside 0..255, so it takes two bytes: {0xEC, 0xFF, 0xFF}.
ScriptBytes NumToken(int32_t value) {
  auto u = static_cast<uint32_t>(value);
  if (value >= 0 && value <= 255) return {0xEB, static_cast<uint8_t>(u)};
  if (value >= -32768 && value <= 32767) {
    return {0xEC, static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8)};
  }
  return {0xED, static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
          static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
}

ScriptBytes Compare(uint16_t variable, uint8_t comparison, int32_t value) {
  return Join({VarToken(variable), {comparison}, NumToken(value)});
}

ScriptBytes Join(std::initializer_list<ScriptBytes> parts) {
  ScriptBytes out;
  for (const ScriptBytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

uint16_t ScriptAssembler::String(const std::string& text) {
  // Duplicates share the first index, found by a linear search.
  auto found = std::find(strings_.begin(), strings_.end(), text);
  if (found != strings_.end()) return static_cast<uint16_t>(found - strings_.begin());
  strings_.push_back(text);
  return static_cast<uint16_t>(strings_.size() - 1);
}

ScriptBytes ScriptAssembler::TextOperand(const std::string& text) {
  ScriptBytes bytes;
  // Empty text never enters the table and is written as 0xFFFF.
  AppendU16(bytes, text.empty() ? kEmptyString : String(text));
  return bytes;
}

int32_t ScriptAssembler::Record(uint8_t opcode, const ScriptBytes& operands) {
  int32_t offset = Here();
  // Each record takes the next source line, counted from 0.
  AppendInstruction(code_, line_++, opcode, operands);
  return offset;
}

void ScriptAssembler::Patch(size_t field, int32_t value) {
  code_[field] = static_cast<uint8_t>(value);
  code_[field + 1] = static_cast<uint8_t>(value >> 8);
}

void ScriptAssembler::Label(const std::string& name) {
  Record(7, {static_cast<uint8_t>(labels_.size())});
  // The record carries the label's index, and the label points past its own record.
  labels_.push_back({name, static_cast<uint16_t>(Here())});
}

void ScriptAssembler::Comment() {
  Record(2, {0xFF, 0xFF});
}

void ScriptAssembler::Assign(const ScriptBytes& tokens) {
  Record(6, WithEnd(tokens));
}

void ScriptAssembler::If(const ScriptBytes& condition) {
  next_block_type_ = 1;
  Record(29, WithEnd(condition));
}

void ScriptAssembler::Else() {
  next_block_type_ = 1;
  Record(30);
}

void ScriptAssembler::Loop(const ScriptBytes& condition) {
  next_block_type_ = 2;
  last_loop_ = Record(41, WithEnd(condition));
}

void ScriptAssembler::Open() {
  // end_field is the zero pair after the type byte, because operands start 4 bytes into a record;
  // BeginChoice assumes the same header size. last_loop_ is kept for every block but read only
  // when a type-2 block closes.
  int32_t offset = Record(8, {next_block_type_, 0, 0});
  blocks_.push_back({next_block_type_, static_cast<size_t>(offset) + 5, last_loop_});
}

void ScriptAssembler::Close() {
  if (blocks_.empty()) throw std::logic_error("Close() without Open()");
  OpenBlock block = blocks_.back();
  blocks_.pop_back();
  ScriptBytes operands{block.type};
  // Example: a "{" at 100 has end_field 105, so its body starts at 107. A 7-byte "}" at 150 then
  // patches 157 into the "{".
  auto block_start = static_cast<int32_t>(block.end_field + 2);
  AppendU16(operands, static_cast<uint16_t>(block.type == 2 ? block.loop_start : block_start));
  Record(9, operands);
  Patch(block.end_field, Here());
}

void ScriptAssembler::Jump(uint8_t keep_screen, const std::string& target) {
  ScriptBytes operands{keep_screen};
  ScriptBytes text = TextOperand(target);
  operands.insert(operands.end(), text.begin(), text.end());
  Record(26, operands);
}

void ScriptAssembler::Jmp(const std::string& target) {
  Jump(0, target);
}

void ScriptAssembler::Chain(const std::string& target) {
  Jump(1, target);
}

void ScriptAssembler::Call(const std::string& target) {
  Record(27, TextOperand(target));
}

void ScriptAssembler::Call2(const std::string& target) {
  Record(108, TextOperand(target));
}

void ScriptAssembler::Go(const std::string& label) {
  Record(28, TextOperand(label));
}

void ScriptAssembler::End() {
  Record(31);
}

void ScriptAssembler::Break() {
  Record(67);
}

void ScriptAssembler::BeginChoice(uint8_t opcode, const ScriptBytes& operand, int options) {
  if (options < 0 || options > 255) throw std::length_error("a choice holds 0..255 options");
  ScriptBytes operands = operand;
  operands.push_back(static_cast<uint8_t>(options));
  // The option table begins after the 4-byte header, the operand and the count. Select at offset
  // 40 with 2 options puts it at 47, with slots at 47 and 49 and the end field at 51.
  size_t first_field = code_.size() + 4 + operands.size();
  operands.resize(operands.size() + 2 * static_cast<size_t>(options) + 2, 0);
  Record(opcode, operands);
  auto count = static_cast<size_t>(options);
  choices_.push_back({first_field, count, first_field + 2 * count});
  // The choice's own "{" is block type 0, closed by EndChoice.
  next_block_type_ = 0;
  Open();
}

void ScriptAssembler::Select(uint16_t preset, int options) {
  ScriptBytes operand;
  AppendU16(operand, preset);
  BeginChoice(33, operand, options);
}

void ScriptAssembler::ClickMap(const std::string& map_name, int options) {
  BeginChoice(34, TextOperand(map_name), options);
}

void ScriptAssembler::Switch(int options) {
  BeginChoice(42, {}, options);
}

void ScriptAssembler::Cjmp(uint16_t preset, int options) {
  ScriptBytes operand;
  AppendU16(operand, preset);
  BeginChoice(52, operand, options);
}

void ScriptAssembler::Option(const std::string& text, const ScriptBytes& condition) {
  if (choices_.empty() || choices_.back().options_left == 0) {
    throw std::logic_error("Option() outside a choice or beyond its count");
  }
  OpenChoice& choice = choices_.back();
  // The slot gets this "<" record's own offset, taken before the record is written.
  Patch(choice.next_option_field, Here());
  choice.next_option_field += 2;
  --choice.options_left;
  ScriptBytes operands = TextOperand(text);
  ScriptBytes tokens = WithEnd(condition);
  operands.insert(operands.end(), tokens.begin(), tokens.end());
  Record(10, operands);
}

void ScriptAssembler::EndChoice() {
  if (choices_.empty()) throw std::logic_error("EndChoice() without a choice");
  // The end field gets the offset of the "}" record that Close is about to write.
  Patch(choices_.back().end_field, Here());
  choices_.pop_back();
  Close();
}

CompiledScriptParts ScriptAssembler::Parts() const {
  CompiledScriptParts parts;
  parts.code = code_;
  parts.code.push_back(0);
  parts.strings = strings_;
  parts.labels = labels_;
  parts.source_lines = static_cast<uint16_t>(line_);
  return parts;
}

std::vector<uint8_t> ScriptAssembler::Build() const {
  return WriteCompiledScript(Parts());
}
