/*
 * Holds the one compiler state that every emit call writes into: the code buffer, the open record,
 * the interned strings and the references waiting for a line's offset. A record is built by
 * OpenRecord, then Emit calls, then CloseRecord, which fills in its length byte. When the buffer
 * fills, the partial record is dropped and code_full stops every later byte until
 * ResetCompilation.
 */
#include "script/compiler/compiler_state.h"

#include <algorithm>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "script/opcodes.h"

namespace {

constexpr int32_t kMaxStrings = 32767;  // string operands are signed 16-bit

// Fills the pending references that `waits` selects with the current code length.
template <typename Waits>
void ResolvePending(Waits waits) {
  CompilerState& state = gCompilerState;
  // Entries that still wait are packed to the front in their order, so the arrays stay dense.
  int32_t kept = 0;
  for (int32_t i = 0; i < state.pending_count; ++i) {
    auto slot = static_cast<size_t>(i);
    if (!waits(state.pending_line[slot])) {
      state.pending_line[static_cast<size_t>(kept)] = state.pending_line[slot];
      state.pending_position[static_cast<size_t>(kept)] = state.pending_position[slot];
      ++kept;
      continue;
    }
    // The patched value is the current code length, the offset where the next record starts.
    PatchI16(state.pending_position[slot], state.code_length);
  }
  state.pending_count = kept;
}

}  // namespace

void PatchI16(int32_t position, int32_t value) {
  CompilerState& state = gCompilerState;
  // Positions outside the bytes already written are ignored.
  if (position < 0 || position + 2 > state.code_length) return;
  auto raw = static_cast<uint16_t>(value);
  state.code[static_cast<size_t>(position)] = static_cast<uint8_t>(raw);
  state.code[static_cast<size_t>(position) + 1] = static_cast<uint8_t>(raw >> 8);
}

void ReportCompileError(std::string_view text, std::string_view gloss) {
  ReportScriptError(2, text, gloss);
}

void ResetCompilation() {
  CompilerState& state = gCompilerState;
  state.code_length = 0;
  state.code_full = false;
  state.record_overflow = false;
  state.strings.clear();
  state.string_lines.clear();
  state.string_index.clear();
  state.label_names.clear();
  state.label_index.clear();
  state.label_offsets.fill(0);
  state.block_depth = 0;
  state.block_type.fill(0);
  state.pending_count = 0;
  state.previous_body_start = -1;
  state.local_macro_names.clear();
  state.local_macro_values.clear();
}

void EmitByte(uint8_t value) {
  CompilerState& state = gCompilerState;
  // Writing stops one byte short of kScriptCodeCapacity. An overflow only flags the record;
  // CloseRecord decides what happens to it.
  if (state.code_full || state.code_length >= kScriptCodeCapacity - 1) {
    state.record_overflow = true;
    return;
  }
  state.code[static_cast<size_t>(state.code_length++)] = value;
}

void EmitI16(int32_t value) {
  auto raw = static_cast<uint16_t>(value);
  EmitByte(static_cast<uint8_t>(raw));
  EmitByte(static_cast<uint8_t>(raw >> 8));
}

void EmitI32(int32_t value) {
  auto raw = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) EmitByte(static_cast<uint8_t>(raw >> shift));
}

void OpenRecord(int32_t line) {
  CompilerState& state = gCompilerState;
  state.previous_body_start = state.body_start;
  state.record_start = state.code_length;
  state.record_overflow = false;
  EmitI16(line);
  // The length byte's place is remembered and holds 0 until CloseRecord knows the body size.
  state.length_position = state.code_length;
  EmitByte(0);
  state.body_start = state.code_length;
}

void EmitNoOpBody() {
  // Drops the opcode and any operands, leaving a one-byte kOpNone body.
  gCompilerState.code_length = gCompilerState.body_start;
  EmitByte(kOpNone);
}

void CloseRecord() {
  CompilerState& state = gCompilerState;
  if (state.record_overflow) {
    // The error is reported once; later overflows find code_full already set.
    if (!state.code_full)
      ReportCompileError(Sjis("コードが60000バイトを超えた"),
                         "the compiled script is over 60000 bytes; the rest is "
                         "dropped");
    state.code_full = true;
    // The partial record is cut away, so the code ends at the last whole record.
    state.code_length = std::min(state.code_length, state.record_start);
    return;
  }
  // A body longer than kMaxRecordBody is replaced by kOpNone before the length is written, so that
  // the length fits its byte.
  if (state.code_length - state.body_start > kMaxRecordBody) {
    ReportCompileError(Sjis("コマンドが長すぎる"),
                       "the line compiles to over 255 bytes; it does nothing");
    EmitNoOpBody();
  }
  state.code[static_cast<size_t>(state.length_position)] =
      static_cast<uint8_t>(state.code_length - state.body_start);
}

int32_t FindString(std::string_view text) {
  auto found = gCompilerState.string_index.find(std::string(text));
  return found == gCompilerState.string_index.end() ? -1 : found->second;
}

int32_t AppendString(std::string_view text) {
  CompilerState& state = gCompilerState;
  // Indexes run 0..32766; a full table yields -1, the no-string operand.
  if (state.strings.size() >= static_cast<size_t>(kMaxStrings)) {
    ReportCompileError(Sjis("文字列が32767個を超えた"), "more than 32767 texts in one script");
    return -1;
  }
  auto index = static_cast<int32_t>(state.strings.size());
  state.strings.emplace_back(text);
  // emplace leaves an existing key alone, so for a text appended twice the index map keeps the
  // first index.
  state.string_index.emplace(state.strings.back(), index);
  return index;
}

int32_t InternString(std::string_view text) {
  int32_t index = FindString(text);
  return index >= 0 ? index : AppendString(text);
}

void EmitStringOperand(std::string_view text) {
  std::string upper = ToUpperAscii(text);
  if (upper.empty()) {
    EmitI16(-1);
  } else if (gConfig[CfgCompilerHashTexts] != 0 && upper.front() == '#') {
    EmitI16(FindString(upper));
  } else {
    EmitI16(InternString(upper));
  }
}

bool AddPendingReference(int32_t line, int32_t position) {
  CompilerState& state = gCompilerState;
  // A full table is reported, and false is returned without recording the reference.
  if (state.pending_count >= kMaxPendingReferences) {
    ReportCompileError(Sjis("選択肢の参照が100を超えた"),
                       "more than 100 choice options wait for their lines");
    return false;
  }
  state.pending_line[static_cast<size_t>(state.pending_count)] = line;
  state.pending_position[static_cast<size_t>(state.pending_count)] = position;
  ++state.pending_count;
  return true;
}

void ResolvePendingReferences(int32_t line) {
  ResolvePending([line](int32_t waiting) { return waiting == line; });
}

void ResolveAllPendingReferences() {
  ResolvePending([](int32_t) { return true; });
}
