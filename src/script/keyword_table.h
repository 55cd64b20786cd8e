#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// How a command's operands are built from its arguments.
enum class CommandBuilder : uint8_t {
  kFields,     // the layout alone
  kPicture,    // BG, GRA, BGKEEP: the layout, refused without a picture name
  kSprites,    // SPR
  kBring,      // BRING
  kObjects,    // OBJ
  kSetSprite,  // SET_SPR
  kFlagSet2,   // FLAGSET2
  kIf,         // IF, with a command or assignment on the same line
  kLoop,       // LOOP
  kElse,       // ELSE
  kUntil,      // UNTIL
  kWatch,      // WATCH
  kWeb,        // WEB
  kFace,       // FACE
  kScroll,     // SCROLL
  kRollMode,   // ROLLMODE
  kBgAnim,     // BG_ANIM
  kNothing,    // CJMP after IF on the same line
};

// One row of the command keyword table. The layout lists the operands after the opcode, one item
// per operand, separated by blanks:
//   b<k> byte number Fk   bA byte number of A   n<k> byte number Fk, 255 when negative
//   w<k> int16 number Fk  d<k> int32 number Fk  k<k> byte flag kind of Fk (E 0, F 1, V 2, S 3)
//   s<k> str Fk           sA str A              D<k> direct str Fk, the empty text stored too
//   v<k> var Fk           t<k>/<d> TB of Fk, d when Fk is empty     =<n> the byte n
//   x expression tokens   c a count byte n, then n + 1 int16 record offsets (choice tables)
// Builders other than kFields append what their command needs; their layout then describes the
// bytes for the disassembler where the bytes have a fixed layout (empty: shown as raw bytes).
struct CommandKeyword {
  std::string_view keyword;  // a trailing blank is part of the keyword
  int16_t opcode;            // -1: no body of its own
  std::string_view layout;
  CommandBuilder builder;
};

// The command keywords in match order: the first keyword the line begins with wins.
std::span<const CommandKeyword> CommandKeywords();

// Opcodes written by the line statements rather than by commands.
enum StatementOpcode : uint8_t {
  kOpText = 1,            // int16 text
  kOpEmptyLine = 3,       // an empty or comment-only line
  kOpPageWait = 4,        // "\" lines and the implicit wait after a text line
  kOpEqualsLine = 5,      // a "=" line
  kOpPlayerSpeaker = 12,  // byte player-name number 0..3
  kOpSpeaker = 13,        // int16 speaker name
};

// The name and operand layout of an opcode as the disassembler shows it: the statement's name or
// the first keyword with that opcode (without its trailing blank). Empty name: no such opcode.
struct OpcodeLayout {
  std::string_view name;
  std::string_view layout;
};
OpcodeLayout DescribeOpcode(uint8_t opcode);
