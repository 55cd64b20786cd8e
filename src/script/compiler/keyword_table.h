#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "script/opcodes.h"

// How a command's operands are built from its arguments.
enum class CommandBuilder : uint8_t {
  kFields,     // the recipe alone
  kPicture,    // BG, GRA, BGKEEP: the recipe, refused without a picture name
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
  kNothing,    // CJMP after IF on the same line: the no-op opcode alone
};

// One row of the command keyword table. The recipe makes the operands of the opcode's layout
// (opcodes.h) from the arguments, one item per operand, separated by blanks:
//   b<k> byte number Fk   bA byte number of A   n<k> byte number Fk, 255 when negative
//   w<k> int16 number Fk  d<k> int32 number Fk  k<k> byte flag kind of Fk (E 0, F 1, V 2, S 3)
//   s<k> str Fk           sA str A              D<k> direct str Fk, the empty text stored too
//   v<k> var Fk           t<k>/<d> TB of Fk, d when Fk is empty     =<n> the byte n
// Builders other than kFields and kPicture make their operands themselves; their recipe is empty.
struct CommandKeyword {
  std::string_view keyword;  // a trailing blank is part of the keyword
  Opcode opcode;
  std::string_view recipe;
  CommandBuilder builder;
};

// The command keywords in match order: the first keyword the line begins with wins.
std::span<const CommandKeyword> CommandKeywords();
