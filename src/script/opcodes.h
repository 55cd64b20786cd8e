#pragma once

#include <cstdint>

// Opcodes of the instruction records that the interpreter itself carries out: lines, blocks,
// labels, jumps, calls and choice blocks.
enum Opcode : uint8_t {
  kOpNone = 0,             // no action (also the implicit wait the compiler switched off)
  kOpLine = 2,             // "#" line or comment: int16 string index
  kOpAssign = 6,           // "!" assignment: expression tokens
  kOpLabel = 7,            // uint8 label number
  kOpBlockOpen = 8,        // uint8 block type, uint16 offset just after the matching "}"
  kOpBlockClose = 9,       // uint8 block type, uint16 LOOP record (type 2)
  kOpOption = 10,          // int16 text, condition tokens
  kOpUnknownCommand = 14,  // int16 string index of the line
  kOpJump = 26,            // uint8 keep-screen flag (0 JMP, 1 CHAIN), uint16 target
  kOpCall = 27,            // uint16 target
  kOpGo = 28,              // uint16 label name
  kOpIf = 29,              // condition tokens
  kOpElse = 30,
  kOpEnd = 31,       // END and RETURN
  kOpSelect = 33,    // uint16 preset variable, option table
  kOpClickMap = 34,  // int16 click-map name, option table
  kOpLoop = 41,      // condition tokens
  kOpSwitch = 42,    // option table
  kOpCjmp = 52,      // uint16 preset variable, option table
  kOpBreak = 67,
  kOpCall2 = 108,  // uint16 target
};

// Block types of "{" and "}".
inline constexpr uint8_t kPlainBlock = 0;  // also a choice block
inline constexpr uint8_t kIfBlock = 1;
inline constexpr uint8_t kLoopBlock = 2;
