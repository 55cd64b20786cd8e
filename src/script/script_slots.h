#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kScriptCodeCapacity = 60000;
inline constexpr int kMaxScriptLabels = 256;
inline constexpr int kScriptSlotCount = 4;

// One loaded compiled script. Slot 0 runs the story, slot 1 holds the definition file loaded
// last, slot 2 a CALL2 sub-script (kCall2Slot), slot 3 is scratch code for conditions compiled
// from text.
struct ScriptSlot {
  std::array<uint8_t, kScriptCodeCapacity> code{};
  int32_t code_size = 0;
  int32_t pc = 0;  // offset of the next instruction record to run
  std::vector<std::string> strings;
  // A definition file's: the 0-based source line of each string; empty when unknown.
  std::vector<uint32_t> string_lines;
  std::vector<std::string> label_names;  // looked up without regard to case
  std::array<int32_t, kMaxScriptLabels> label_offsets{};
  std::string name;         // upper-cased
  int32_t source_line = 0;  // of the instruction being executed
  // Added to a text line's source line for its read flag; negative: lines are not tracked. A
  // CALL2 sub-script marks its own lines, not its caller's.
  int32_t read_flag_base = -1;
};

inline std::array<ScriptSlot, kScriptSlotCount> gScriptSlots;

// The offset being read while an instruction or an expression is decoded, shared by all slots.
inline int32_t gWorkingPc = 0;

// Read-flag base of the script last loaded into slot 0 (its read_flag_base); negative: its lines
// are not tracked.
inline int32_t gReadFlagBase = 0;

struct CompiledScriptView;

// Replaces the slot's code, strings and labels; its pc and name stay.
void StoreCompiledScript(ScriptSlot& slot, const CompiledScriptView& script);

// Sets slot 0's pc to the first instruction record whose source line is not less than `line`.
// When no record is, or a damaged record ends the walk, the pc stops where the records end and
// the miss is reported.
void SeekScriptToLine(int32_t line);
