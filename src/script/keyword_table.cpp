/*
 * Holds the compiler's command keyword rows and the statement opcodes, and gives the disassembler
 * an opcode's name and layout. CommandKeywords hands out the keyword rows in match order.
 * DescribeOpcode looks an opcode up among the statements first, then SWITCH, then the first
 * keyword row with that opcode. Both tables are constant for the program's life, so the string
 * views they return stay valid.
 */
#include "script/keyword_table.h"

#include <array>

#include "script/opcodes.h"

namespace {

using enum CommandBuilder;

// Order matters because a line takes the first keyword it begins with: GAMEINIT and GAMECLR come
// before GAME, which has no trailing blank and would otherwise claim them. The trailing blank
// keeps "FLAGSET " from matching a FLAGSET2 line and "OBJ " from matching OBJ_SET or OBJECT. Rows
// sharing an opcode (JMP and CHAIN, the three OBJ_ moves) differ in the =<n> byte of their layout.
// OBJECT repeats MANPU's opcode 109 and layout, and DescribeOpcode names 109 MANPU because that
// row comes first.
constexpr std::array<CommandKeyword, 97> kKeywords{{
    {"BG ", 16, "t1/1 s0", kPicture},
    {"GRA ", 16, "t1/1 s0", kPicture},
    {"BGKEEP ", 17, "t1/1 s0", kPicture},
    {"SPR", 18, "", kSprites},
    {"CLRS", 19, "t0/1", kFields},
    {"CLRB", 19, "t0/1", kFields},
    {"CV ", 20, "sA", kFields},
    {"SE ", 21, "s0", kFields},
    {"SELOOP", 22, "s0 b1", kFields},
    {"SEOFF", 23, "b0", kFields},
    {"XFADE ", 24, "", kFields},
    {"MUSIC ", 25, "w0", kFields},
    {"JMP ", 26, "=0 sA", kFields},
    {"CHAIN ", 26, "=1 sA", kFields},
    {"CALL ", 27, "sA", kFields},
    {"GO ", 28, "sA", kFields},
    {"IF ", 29, "x", kIf},
    {"ELSE", 30, "", kElse},
    {"END", 31, "", kFields},
    {"RETURN", 31, "", kFields},
    {"STOP", 32, "", kFields},
    {"SHAKE ", 35, "b0 w1 w2", kFields},
    {"WIN_OPEN", 36, "w0", kFields},
    {"WIN_CLOSE", 37, "w0", kFields},
    {"SLEEP ", 38, "w0", kFields},
    {"UNTIL", 39, "bA", kUntil},
    {"GAMEINIT", 40, "", kFields},
    {"LOOP", 41, "x", kLoop},
    {"BRING ", 43, "", kBring},
    {"TITLE ", 44, "sA", kFields},
    {"SAVECTRL ", 45, "b0", kFields},
    {"MASK", 46, "sA", kFields},
    {"MAP", 47, "sA", kFields},
    {"DBG_MODE", 48, "b0", kFields},
    {"GAMECLR", 49, "", kFields},
    {"EXITGAME", 50, "", kFields},
    {"LOAD", 51, "b0", kFields},
    {"CJMP", -1, "", kNothing},
    {"SETNAME", 53, "s0 b1", kFields},
    {"CONFIG", 54, "", kFields},
    {"VIEWER ", 55, "b0", kFields},
    {"OVR ", 56, "t1/1 s0", kFields},
    {"WATCH ", 57, "", kWatch},
    {"OBJ_SET ", 59, "b0 s1 w2 w3 b4", kFields},
    {"OBJ_DEL ", 60, "n0", kFields},
    {"OBJ_IN ", 61, "=0 b0 w1 w2 w3 w4", kFields},
    {"OBJ_OUT ", 61, "=1 b0 w1 w2 w3 w4", kFields},
    {"OBJ_MOV ", 61, "=2 b0 w1 w2 w3 w4", kFields},
    {"ANIM ", 65, "s0", kFields},
    {"MAINTENANCE", 66, "bA", kFields},
    {"BREAK", 67, "", kFields},
    {"MAKE_MASK ", 68, "bA", kFields},
    {"TW_SET", 69, "bA", kFields},
    {"WEB ", 70, "sA", kWeb},
    {"FACE", 71, "t1/1 s0", kFace},
    {"VSYNC", 72, "", kFields},
    {"OBJ ", 73, "", kObjects},
    {"SPECIAL", 74, "b0", kFields},
    {"SCROLL ", 75, "D0 b1 b2", kScroll},
    {"ROLLMODE ", 76, "b0 w1 w2 b3", kRollMode},
    {"GRA_ENTRY ", 77, "sA", kFields},
    {"GAME", 78, "", kFields},
    {"UPDATE", 79, "t0/0", kFields},
    {"IN_SPR ", 80, "b0 w1 w2 w3", kFields},
    {"OUT_SPR ", 81, "b0 w1 w2 w3", kFields},
    {"MOV_SPR", 82, "b0 w1 w2 w3", kFields},
    {"CLICK", 83, "", kFields},
    {"CLS", 84, "", kFields},
    {"POS_SPR ", 85, "b0 w1 w2 w3", kFields},
    {"MFADE", 86, "w0 s1", kFields},
    {"CHAR", 87, "b0 s1 w2 w3", kFields},
    {"DEL_CHAR", 88, "n0", kFields},
    {"MEMCLR", 89, "", kFields},
    {"MULTI ", 90, "s0", kFields},
    {"CHG_TW ", 91, "D0 w1 w2 w3 w4 w5 w6 w7 w8 w9 w10", kFields},
    {"TW_MODE", 92, "b0", kFields},
    {"TRANS_SPR", 93, "b0 b1", kFields},
    {"ZOOM_SPR", 94, "b0 w1 w2", kFields},
    {"DICT", 95, "w0", kFields},
    {"SAVE_THMB", 96, "s0", kFields},
    {"LPSEFO", 97, "w0 b1", kFields},
    {"BGZOOM", 99, "w0 w1 w2 w3", kFields},
    {"LPSEFI", 100, "s0 w1 b2", kFields},
    {"LPSEXF", 101, "s0 w1", kFields},
    {"READFLAG", 102, "b0 d1 d2", kFields},
    {"SEENFLAG", 103, "b0 s1 s2", kFields},
    {"SET_SPR", 104, "", kSetSprite},
    {"BG_ANIM", 105, "s0 t1/1 b2", kBgAnim},
    {"BGCV", 106, "sA", kFields},
    {"EXIT_KAISO", 107, "", kFields},
    {"CALL2 ", 108, "sA", kFields},
    {"MANPU ", 109, "s0 b1", kFields},
    {"SELTREE", 110, "sA", kFields},
    {"FLAGSET ", 111, "k0 w1 w2 w3", kFields},
    {"FLAGSET2 ", 112, "", kFlagSet2},
    {"FULLOPEN", 113, "", kFields},
    {"OBJECT", 109, "s0 b1", kFields},
}};

// DescribeOpcode searches these rows before the keywords, so CJMP gets its "v c" layout here and
// not from its keyword row, whose opcode is -1.
constexpr std::array<std::pair<uint8_t, OpcodeLayout>, 17> kStatements{{
    {kOpNone, {"NOP", ""}},
    {kOpText, {"TEXT", "s"}},
    {kOpLine, {"LINE", "s"}},
    {kOpEmptyLine, {"EMPTY", ""}},
    {kOpPageWait, {"WAIT", ""}},
    {kOpEqualsLine, {"=", ""}},
    {kOpAssign, {"!", "x"}},
    {kOpLabel, {"LABEL", "b"}},
    {kOpBlockOpen, {"{", "b w"}},
    {kOpBlockClose, {"}", "b w"}},
    {kOpOption, {"OPTION", "s x"}},
    {kOpPlayerSpeaker, {"SPEAKER", "b"}},
    {kOpSpeaker, {"SPEAKER", "s"}},
    {kOpUnknownCommand, {"UNKNOWN", "s"}},
    {kOpSelect, {"SELECT", "v c"}},
    {kOpClickMap, {"CLICKMAP", "s c"}},
    {kOpCjmp, {"CJMP", "v c"}},
}};

}  // namespace

std::span<const CommandKeyword> CommandKeywords() {
  return kKeywords;
}

OpcodeLayout DescribeOpcode(uint8_t opcode) {
  for (const auto& [code, layout] : kStatements) {
    if (code == opcode) return layout;
  }
  // SWITCH has neither a statement row nor a keyword row, so its name and layout are given here.
  if (opcode == kOpSwitch) return {"SWITCH", "c"};
  for (const CommandKeyword& row : kKeywords) {
    // A row with opcode -1, such as CJMP, never equals a uint8_t opcode, so it is never picked.
    if (row.opcode != opcode) continue;
    std::string_view name = row.keyword;
    // Strips the one trailing blank: "BG " gives "BG". For commands the layout is the keyword
    // row's own notation, such as "t1/1 s0" for BG, rather than one letter per operand.
    if (name.ends_with(' ')) name.remove_suffix(1);
    return {name, row.layout};
  }
  // An empty name tells the caller no opcode has that number, as for every kOpUnused code.
  return {};
}
