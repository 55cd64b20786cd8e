#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Every opcode of an instruction record. The compiler never writes a kOpUnused code, and the
// interpreter passes over it with no action.
enum Opcode : uint8_t {
  kOpNone = 0,        // no action: the wait switched off, or a line that wrote no body
  kOpText = 1,        // text line
  kOpLine = 2,        // "#" line, or a comment line (-1)
  kOpEmptyLine = 3,   // empty or comment-only line
  kOpPageWait = 4,    // page wait: a "\" line, or the wait after a text line
  kOpEqualsLine = 5,  // "=" line: click wait, the page kept
  kOpAssign = 6,      // "!" assignment line
  kOpLabel = 7,       // label line
  kOpBlockOpen = 8,   // "{": block type, offset just after the matching "}"
  kOpBlockClose = 9,  // "}": block type, the LOOP record of a type-2 block
  kOpOption = 10,     // "<" option line: text, condition
  kOpUnused11 = 11,
  kOpPlayerSpeaker = 12,   // speaker line naming player 0..3
  kOpSpeaker = 13,         // speaker line with a name
  kOpUnknownCommand = 14,  // command word without keyword: the line
  kOpUnused15 = 15,
  kOpBackground = 16,      // BG, GRA: background, standing characters cleared
  kOpBackgroundKeep = 17,  // BGKEEP: background, standing characters kept
  kOpSprites = 18,         // SPR: standing characters (t, count n, n names)
  kOpClearSprites = 19,    // CLRS, CLRB: standing characters removed
  kOpVoice = 20,           // CV: voice
  kOpSoundEffect = 21,     // SE: sound effect
  kOpLoopSound = 22,       // SELOOP: loop sound on a channel
  kOpLoopSoundOff = 23,    // SEOFF: loop sound stopped
  kOpCrossfade = 24,       // XFADE: no action
  kOpMusic = 25,           // MUSIC: music track, or its fade-out when negative
  kOpJump = 26,            // JMP, CHAIN: keep-screen flag, target
  kOpCall = 27,            // CALL: target
  kOpGo = 28,              // GO: label name
  kOpIf = 29,              // IF: condition
  kOpElse = 30,            // ELSE
  kOpEnd = 31,             // END, RETURN
  kOpStop = 32,            // STOP: skipping ends
  kOpSelect = 33,          // SELECT: preset variable, option table
  kOpClickMap = 34,        // CLICKMAP: click-map name, option table
  kOpShake = 35,           // SHAKE: screen shake
  kOpWindowOpen = 36,      // WIN_OPEN: message window fades in
  kOpWindowClose = 37,     // WIN_CLOSE: message window fades out
  kOpSleep = 38,           // SLEEP: timed wait
  kOpUntil = 39,           // UNTIL: wait for voice, sound effect or zoom
  kOpGameInit = 40,        // GAMEINIT: game variables reset
  kOpLoop = 41,            // LOOP: condition
  kOpSwitch = 42,          // SWITCH: option table
  kOpBring = 43,           // BRING: character scales (speed, count n, n values)
  kOpTitle = 44,           // TITLE: description of saved games
  kOpSaveControl = 45,     // SAVECTRL: saving and loading allowed or not
  kOpMask = 46,            // MASK: picture of mask transitions
  kOpMap = 47,             // MAP: battle
  kOpDebugMode = 48,       // DBG_MODE: no action
  kOpGameClear = 49,       // GAMECLR: game cleared
  kOpExitGame = 50,        // EXITGAME: end-game confirmation
  kOpLoad = 51,            // LOAD: load a game, or the load screen
  kOpCjmp = 52,            // CJMP: preset variable, option table
  kOpSetName = 53,         // SETNAME: name entry
  kOpConfig = 54,          // CONFIG: settings screen
  kOpViewer = 55,          // VIEWER: extras view
  kOpOverlay = 56,         // OVR: overlay picture
  kOpWatch = 57,           // WATCH: no action (255 on, 254 off, or slot and variable)
  kOpObjectClear = 58,     // no keyword: object clear value 0..3, or all objects cleared (byte)
  kOpObjectSet = 59,       // OBJ_SET: script object placed
  kOpObjectDelete = 60,    // OBJ_DEL: script object deleted
  kOpObjectMove = 61,      // OBJ_IN, OBJ_OUT, OBJ_MOV: script object moved
  kOpUnused62 = 62,
  kOpUnused63 = 63,
  kOpFlaggedValues = 64,     // no keyword: flag, values a and b in cells 400 + 20k (byte k, 2 vars)
  kOpFrameAnimation = 65,    // ANIM: frame sequence
  kOpMaintenance = 66,       // MAINTENANCE: no action, yields
  kOpBreak = 67,             // BREAK: leaves a choice option
  kOpMakeMask = 68,          // MAKE_MASK: transition mask pattern
  kOpWindowVisible = 69,     // TW_SET: message window shown or hidden
  kOpWeb = 70,               // WEB: web address opened
  kOpFace = 71,              // FACE: face picture
  kOpVsync = 72,             // VSYNC: stepping ends for this frame
  kOpObjectValues = 73,      // OBJ: script object cells (count n, n variables)
  kOpSpecial = 74,           // SPECIAL: title hook
  kOpScroll = 75,            // SCROLL: scrolled picture
  kOpRollMode = 76,          // ROLLMODE: staff roll on or off
  kOpGraphicEntry = 77,      // GRA_ENTRY: picture marked seen
  kOpGame = 78,              // GAME: yields
  kOpUpdate = 79,            // UPDATE: transition
  kOpSpriteIn = 80,          // IN_SPR: character moves in
  kOpSpriteOut = 81,         // OUT_SPR: character moves out
  kOpSpriteMove = 82,        // MOV_SPR: character moves
  kOpClick = 83,             // CLICK: click wait, the page kept
  kOpClearMessage = 84,      // CLS: page cleared
  kOpSpritePosition = 85,    // POS_SPR: character placed
  kOpMaskFade = 86,          // MFADE: transition through a mask file
  kOpCharacter = 87,         // CHAR: free-placed character
  kOpDeleteCharacter = 88,   // DEL_CHAR: free-placed character deleted
  kOpMemoryClear = 89,       // MEMCLR: screen state restored, graphics rebuilt
  kOpTextSound = 90,         // MULTI: text sound
  kOpChangeTextWindow = 91,  // CHG_TW: custom message window and its layout
  kOpTextWindowMode = 92,    // TW_MODE: message window kind
  kOpSpriteAlpha = 93,       // TRANS_SPR: character alpha
  kOpSpriteZoom = 94,        // ZOOM_SPR: character scale
  kOpDict = 95,              // DICT: title hook
  kOpSaveThumbnail = 96,     // SAVE_THMB: picture of save thumbnails
  kOpLoopSoundFadeOut = 97,  // LPSEFO: loop sound fades out
  kOpUnused98 = 98,
  kOpBackgroundZoom = 99,       // BGZOOM: background zoom
  kOpLoopSoundFadeIn = 100,     // LPSEFI: loop sound fades in
  kOpLoopSoundCrossfade = 101,  // LPSEXF: loop sound crossfade
  kOpReadFlag = 102,            // READFLAG: read flags of a line range
  kOpSeenFlag = 103,            // SEENFLAG: seen flags of a picture range
  kOpSetSprite = 104,           // SET_SPR: character layout cells (kind, count n, n values)
  kOpMovieBackground = 105,     // BG_ANIM: movie background
  kOpBackgroundVoice = 106,     // BGCV: background voice
  kOpExitReplay = 107,          // EXIT_KAISO: a replay returns to the extras
  kOpCall2 = 108,               // CALL2: sub-script target
  kOpManpu = 109,               // MANPU, OBJECT: emotion symbol
  kOpSelTree = 110,             // SELTREE: selection tree
  kOpFlagSet = 111,             // FLAGSET: flags or variables of a range
  kOpFlagSet2 = 112,  // FLAGSET2: flags or variables from a list (kind, count n, first, n values)
  kOpFullOpen = 113,  // FULLOPEN: every view unlocked
  kOpUnused114 = 114,
  kOpUnused115 = 115,
  kOpUnused116 = 116,
  kOpUnused117 = 117,
  kOpUnused118 = 118,
  kOpUnused119 = 119,
  kOpUnused120 = 120,
  kOpUnused121 = 121,
  kOpUnused122 = 122,
  kOpUnused123 = 123,
  kOpUnused124 = 124,
  kOpUnused125 = 125,
  kOpUnused126 = 126,
  kOpUnused127 = 127,
  kOpUnused128 = 128,
  kOpUnused129 = 129,
  kOpUnused130 = 130,
  kOpUnused131 = 131,
  kOpUnused132 = 132,
  kOpUnused133 = 133,
  kOpUnused134 = 134,
  kOpUnused135 = 135,
  kOpUnused136 = 136,
  kOpUnused137 = 137,
  kOpUnused138 = 138,
  kOpUnused139 = 139,
  kOpUnused140 = 140,
  kOpUnused141 = 141,
  kOpUnused142 = 142,
  kOpUnused143 = 143,
  kOpUnused144 = 144,
  kOpUnused145 = 145,
  kOpUnused146 = 146,
  kOpUnused147 = 147,
  kOpUnused148 = 148,
  kOpUnused149 = 149,
  kOpUnused150 = 150,
  kOpUnused151 = 151,
  kOpUnused152 = 152,
  kOpUnused153 = 153,
  kOpUnused154 = 154,
  kOpUnused155 = 155,
  kOpUnused156 = 156,
  kOpUnused157 = 157,
  kOpUnused158 = 158,
  kOpUnused159 = 159,
  kOpUnused160 = 160,
  kOpUnused161 = 161,
  kOpUnused162 = 162,
  kOpUnused163 = 163,
  kOpUnused164 = 164,
  kOpUnused165 = 165,
  kOpUnused166 = 166,
  kOpUnused167 = 167,
  kOpUnused168 = 168,
  kOpUnused169 = 169,
  kOpUnused170 = 170,
  kOpUnused171 = 171,
  kOpUnused172 = 172,
  kOpUnused173 = 173,
  kOpUnused174 = 174,
  kOpUnused175 = 175,
  kOpUnused176 = 176,
  kOpUnused177 = 177,
  kOpUnused178 = 178,
  kOpUnused179 = 179,
  kOpUnused180 = 180,
  kOpUnused181 = 181,
  kOpUnused182 = 182,
  kOpUnused183 = 183,
  kOpUnused184 = 184,
  kOpUnused185 = 185,
  kOpUnused186 = 186,
  kOpUnused187 = 187,
  kOpUnused188 = 188,
  kOpUnused189 = 189,
  kOpUnused190 = 190,
  kOpUnused191 = 191,
  kOpUnused192 = 192,
  kOpUnused193 = 193,
  kOpUnused194 = 194,
  kOpUnused195 = 195,
  kOpUnused196 = 196,
  kOpUnused197 = 197,
  kOpUnused198 = 198,
  kOpUnused199 = 199,
  kOpUnused200 = 200,
  kOpUnused201 = 201,
  kOpUnused202 = 202,
  kOpUnused203 = 203,
  kOpUnused204 = 204,
  kOpUnused205 = 205,
  kOpUnused206 = 206,
  kOpUnused207 = 207,
  kOpUnused208 = 208,
  kOpUnused209 = 209,
  kOpUnused210 = 210,
  kOpUnused211 = 211,
  kOpUnused212 = 212,
  kOpUnused213 = 213,
  kOpUnused214 = 214,
  kOpUnused215 = 215,
  kOpUnused216 = 216,
  kOpUnused217 = 217,
  kOpUnused218 = 218,
  kOpUnused219 = 219,
  kOpUnused220 = 220,
  kOpUnused221 = 221,
  kOpUnused222 = 222,
  kOpUnused223 = 223,
  kOpUnused224 = 224,
  kOpUnused225 = 225,
  kOpUnused226 = 226,
  kOpUnused227 = 227,
  kOpUnused228 = 228,
  kOpUnused229 = 229,
  kOpUnused230 = 230,
  kOpUnused231 = 231,
  kOpUnused232 = 232,
  kOpUnused233 = 233,
  kOpUnused234 = 234,
  kOpUnused235 = 235,
  kOpUnused236 = 236,
  kOpUnused237 = 237,
  kOpUnused238 = 238,
  kOpUnused239 = 239,
  kOpUnused240 = 240,
  kOpUnused241 = 241,
  kOpUnused242 = 242,
  kOpUnused243 = 243,
  kOpUnused244 = 244,
  kOpUnused245 = 245,
  kOpUnused246 = 246,
  kOpUnused247 = 247,
  kOpUnused248 = 248,
  kOpUnused249 = 249,
  kOpUnused250 = 250,
  kOpUnused251 = 251,
  kOpUnused252 = 252,
  kOpUnused253 = 253,
  kOpUnused254 = 254,
  kOpUnused255 = 255,
};

// Block types of "{" and "}".
inline constexpr uint8_t kPlainBlock = 0;  // also a choice block
inline constexpr uint8_t kIfBlock = 1;
inline constexpr uint8_t kLoopBlock = 2;

// Who carries an opcode out: the interpreter its own (control flow and the codes without action);
// the stage its picture and sound commands and the ui its message, wait and system commands, each
// through the handlers it binds; an unused opcode does nothing.
enum class OpcodeOwner : uint8_t { kUnused, kScript, kStage, kUi };

constexpr bool BindsHandlers(OpcodeOwner owner) {
  return owner == OpcodeOwner::kStage || owner == OpcodeOwner::kUi;
}

// The layout lists the operands after the opcode byte, one letter each, separated by blanks:
//   b byte   t transition byte   w int16   d int32   s string index   v variable index
//   x expression tokens up to 0xFF   c option table (count n, then n + 1 record offsets)
//   * operands the disassembler shows raw: a form of varying length, or one without a keyword
struct OpcodeRow {
  std::string_view name;  // as disassembled: the line form or first keyword; empty: none
  OpcodeOwner owner = OpcodeOwner::kUnused;
  std::string_view layout;
};

// One row per opcode, read by the compiler's keyword table, the interpreter's dispatch and the
// disassembler.
inline constexpr std::array<OpcodeRow, 256> kOpcodeTable = [] {
  using enum OpcodeOwner;
  struct Entry {
    Opcode code;
    OpcodeRow row;
  };
  constexpr Entry kUsed[] = {
      {kOpNone, {"NOP", kScript, ""}},
      {kOpText, {"TEXT", kUi, "s"}},
      {kOpLine, {"LINE", kScript, "s"}},
      {kOpEmptyLine, {"EMPTY", kUi, ""}},
      {kOpPageWait, {"WAIT", kUi, ""}},
      {kOpEqualsLine, {"=", kUi, ""}},
      {kOpAssign, {"!", kScript, "x"}},
      {kOpLabel, {"LABEL", kScript, "b"}},
      {kOpBlockOpen, {"{", kScript, "b w"}},
      {kOpBlockClose, {"}", kScript, "b w"}},
      {kOpOption, {"OPTION", kScript, "s x"}},
      {kOpPlayerSpeaker, {"SPEAKER", kUi, "b"}},
      {kOpSpeaker, {"SPEAKER", kUi, "s"}},
      {kOpUnknownCommand, {"UNKNOWN", kScript, "s"}},
      {kOpBackground, {"BG", kStage, "t s"}},
      {kOpBackgroundKeep, {"BGKEEP", kStage, "t s"}},
      {kOpSprites, {"SPR", kStage, "*"}},
      {kOpClearSprites, {"CLRS", kStage, "t"}},
      {kOpVoice, {"CV", kStage, "s"}},
      {kOpSoundEffect, {"SE", kStage, "s"}},
      {kOpLoopSound, {"SELOOP", kStage, "s b"}},
      {kOpLoopSoundOff, {"SEOFF", kStage, "b"}},
      {kOpCrossfade, {"XFADE", kScript, ""}},
      {kOpMusic, {"MUSIC", kStage, "w"}},
      {kOpJump, {"JMP", kScript, "b s"}},
      {kOpCall, {"CALL", kScript, "s"}},
      {kOpGo, {"GO", kScript, "s"}},
      {kOpIf, {"IF", kScript, "x"}},
      {kOpElse, {"ELSE", kScript, ""}},
      {kOpEnd, {"END", kScript, ""}},
      {kOpStop, {"STOP", kUi, ""}},
      {kOpSelect, {"SELECT", kScript, "v c"}},
      {kOpClickMap, {"CLICKMAP", kScript, "s c"}},
      {kOpShake, {"SHAKE", kStage, "b w w"}},
      {kOpWindowOpen, {"WIN_OPEN", kUi, "w"}},
      {kOpWindowClose, {"WIN_CLOSE", kUi, "w"}},
      {kOpSleep, {"SLEEP", kUi, "w"}},
      {kOpUntil, {"UNTIL", kUi, "b"}},
      {kOpGameInit, {"GAMEINIT", kUi, ""}},
      {kOpLoop, {"LOOP", kScript, "x"}},
      {kOpSwitch, {"SWITCH", kScript, "c"}},
      {kOpBring, {"BRING", kStage, "*"}},
      {kOpTitle, {"TITLE", kUi, "s"}},
      {kOpSaveControl, {"SAVECTRL", kUi, "b"}},
      {kOpMask, {"MASK", kStage, "s"}},
      {kOpMap, {"MAP", kUi, "s"}},
      {kOpDebugMode, {"DBG_MODE", kUi, "b"}},
      {kOpGameClear, {"GAMECLR", kUi, ""}},
      {kOpExitGame, {"EXITGAME", kUi, ""}},
      {kOpLoad, {"LOAD", kUi, "b"}},
      {kOpCjmp, {"CJMP", kScript, "v c"}},
      {kOpSetName, {"SETNAME", kUi, "s b"}},
      {kOpConfig, {"CONFIG", kUi, ""}},
      {kOpViewer, {"VIEWER", kUi, "b"}},
      {kOpOverlay, {"OVR", kStage, "t s"}},
      {kOpWatch, {"WATCH", kUi, "*"}},
      {kOpObjectClear, {"", kStage, "*"}},
      {kOpObjectSet, {"OBJ_SET", kStage, "b s w w b"}},
      {kOpObjectDelete, {"OBJ_DEL", kStage, "b"}},
      {kOpObjectMove, {"OBJ_IN", kStage, "b b w w w w"}},
      {kOpFlaggedValues, {"", kStage, "*"}},
      {kOpFrameAnimation, {"ANIM", kStage, "s"}},
      {kOpMaintenance, {"MAINTENANCE", kUi, "b"}},
      {kOpBreak, {"BREAK", kScript, ""}},
      {kOpMakeMask, {"MAKE_MASK", kStage, "b"}},
      {kOpWindowVisible, {"TW_SET", kUi, "b"}},
      {kOpWeb, {"WEB", kUi, "s"}},
      {kOpFace, {"FACE", kStage, "t s"}},
      {kOpVsync, {"VSYNC", kUi, ""}},
      {kOpObjectValues, {"OBJ", kStage, "*"}},
      {kOpSpecial, {"SPECIAL", kUi, "b"}},
      {kOpScroll, {"SCROLL", kStage, "s b b"}},
      {kOpRollMode, {"ROLLMODE", kUi, "b w w b"}},
      {kOpGraphicEntry, {"GRA_ENTRY", kUi, "s"}},
      {kOpGame, {"GAME", kUi, ""}},
      {kOpUpdate, {"UPDATE", kStage, "t"}},
      {kOpSpriteIn, {"IN_SPR", kStage, "b w w w"}},
      {kOpSpriteOut, {"OUT_SPR", kStage, "b w w w"}},
      {kOpSpriteMove, {"MOV_SPR", kStage, "b w w w"}},
      {kOpClick, {"CLICK", kUi, ""}},
      {kOpClearMessage, {"CLS", kUi, ""}},
      {kOpSpritePosition, {"POS_SPR", kStage, "b w w w"}},
      {kOpMaskFade, {"MFADE", kStage, "w s"}},
      {kOpCharacter, {"CHAR", kStage, "b s w w"}},
      {kOpDeleteCharacter, {"DEL_CHAR", kStage, "b"}},
      {kOpMemoryClear, {"MEMCLR", kStage, ""}},
      {kOpTextSound, {"MULTI", kStage, "s"}},
      {kOpChangeTextWindow, {"CHG_TW", kUi, "s w w w w w w w w w w"}},
      {kOpTextWindowMode, {"TW_MODE", kUi, "b"}},
      {kOpSpriteAlpha, {"TRANS_SPR", kStage, "b b"}},
      {kOpSpriteZoom, {"ZOOM_SPR", kStage, "b w w"}},
      {kOpDict, {"DICT", kUi, "w"}},
      {kOpSaveThumbnail, {"SAVE_THMB", kUi, "s"}},
      {kOpLoopSoundFadeOut, {"LPSEFO", kStage, "w b"}},
      {kOpBackgroundZoom, {"BGZOOM", kStage, "w w w w"}},
      {kOpLoopSoundFadeIn, {"LPSEFI", kStage, "s w b"}},
      {kOpLoopSoundCrossfade, {"LPSEXF", kStage, "s w"}},
      {kOpReadFlag, {"READFLAG", kUi, "b d d"}},
      {kOpSeenFlag, {"SEENFLAG", kUi, "b s s"}},
      {kOpSetSprite, {"SET_SPR", kStage, "*"}},
      {kOpMovieBackground, {"BG_ANIM", kStage, "s t b"}},
      {kOpBackgroundVoice, {"BGCV", kStage, "s"}},
      {kOpExitReplay, {"EXIT_KAISO", kUi, ""}},
      {kOpCall2, {"CALL2", kScript, "s"}},
      {kOpManpu, {"MANPU", kStage, "s b"}},
      {kOpSelTree, {"SELTREE", kUi, "s"}},
      {kOpFlagSet, {"FLAGSET", kUi, "b w w w"}},
      {kOpFlagSet2, {"FLAGSET2", kUi, "*"}},
      {kOpFullOpen, {"FULLOPEN", kUi, ""}},
  };
  std::array<OpcodeRow, 256> table{};
  for (const Entry& entry : kUsed) {
    if (table[entry.code].owner != kUnused) throw "opcode listed twice";
    table[entry.code] = entry.row;
  }
  return table;
}();
