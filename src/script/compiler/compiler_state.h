#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/choice_table.h"
#include "script/script_slots.h"

inline constexpr int kMaxOpenBlocks = 9;
inline constexpr int kMaxPendingReferences = 100;
inline constexpr int kMaxRecordBody = 255;
inline constexpr int32_t kMaxSourceLine = 32767;  // the record's signed 16-bit line field

// The compiler's module-wide state, kept from one compilation to the next.
struct CompilerState {
  bool made = false;  // the first compilation has run (global macros loaded)
  std::array<uint8_t, kScriptCodeCapacity> code{};
  int32_t code_length = 0;
  bool code_full = false;        // a record did not fit: it and every later one are dropped
  bool record_overflow = false;  // the open record ran past the code capacity

  std::vector<std::string> strings;
  std::unordered_map<std::string, int32_t> string_index;  // first entry of each text
  std::vector<uint32_t> string_lines;  // a rule source's: the source line of each string

  std::vector<std::string> label_names;
  std::unordered_map<std::string, int32_t> label_index;  // upper-cased name
  std::array<int32_t, kMaxScriptLabels> label_offsets{};

  int32_t block_depth = 0;
  std::array<int32_t, kMaxOpenBlocks + 1> block_start{};
  std::array<int32_t, kMaxOpenBlocks + 1> loop_back{};
  std::array<int32_t, kMaxOpenBlocks + 1> block_type{};

  std::array<int32_t, kMaxPendingReferences> pending_line{};
  std::array<int32_t, kMaxPendingReferences> pending_position{};
  int32_t pending_count = 0;

  int32_t record_start = 0;  // code offset of the open record's line field
  int32_t body_start = 0;
  int32_t length_position = 0;
  int32_t previous_body_start = -1;  // of the record opened before the open one

  std::vector<std::string> global_macro_names, global_macro_values;
  std::vector<std::string> local_macro_names, local_macro_values;
  int32_t source_line = 0;
};

inline CompilerState gCompilerState;

// ReportScriptError(2, text, gloss).
void ReportCompileError(std::string_view text, std::string_view gloss);

// Empties the code, strings, labels, blocks, pending references and local macros.
void ResetCompilation();

// Appends to the code. Bytes that would leave no room for the closing 0 byte are dropped and mark
// the open record as overflowing.
void EmitByte(uint8_t value);
void EmitI16(int32_t value);
void EmitI32(int32_t value);

// Record framing: the int16 line, the body-length byte, then the body.
void OpenRecord(int32_t line);
// Writes the body length. A body over 255 bytes is reported and becomes a no-op (opcode 0); a
// record that ran past the code capacity is reported once and dropped with all later ones.
void CloseRecord();
// Replaces the open record's body with the no-op opcode 0.
void EmitNoOpBody();

// String table: exact lookup (texts that differ only in case stay apart).
int32_t FindString(std::string_view text);  // -1 when absent
int32_t InternString(std::string_view text);
int32_t AppendString(std::string_view text);  // without lookup (rule lines, unknown commands)

// The "str" operand: upper-cased, the empty text -1, interned; with `gConfig` cell 96 set, a text
// beginning with "#" is only looked up.
void EmitStringOperand(std::string_view text);

// Records that the int16 at `position` waits for the offset of source line `line`'s record.
// False (reported) when 100 references are already pending.
bool AddPendingReference(int32_t line, int32_t position);
// Fills every reference waiting for `line` with the current code length.
void ResolvePendingReferences(int32_t line);
// Fills all that are still waiting (a choice block left open at the end of the file).
void ResolveAllPendingReferences();

// Overwrites an int16 already in the code (ignored outside it).
void PatchI16(int32_t position, int32_t value);
