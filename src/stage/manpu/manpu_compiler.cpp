/*
 * Compiles emotion-symbol command text into a manpu slot's byte program. BeginManpuProgram empties
 * the slot and SetManpuLine records the line that reports quote. Each CompileManpuCommand appends
 * one command, and EndManpuProgram closes the program with an end byte. Every byte goes through
 * Put, which sets the shared overflow flag rather than write into the last byte. The overflowing
 * command is then taken back out, and the full flag drops the rest of the section.
 */
#include "stage/manpu/manpu_compiler.h"

#include <array>
#include <charconv>
#include <string>

#include "common/sjis.h"
#include "script/definition_place.h"
#include "stage/manpu/manpu_slots.h"

namespace {

struct CompileState {
  std::string line;
  std::string file;
  size_t index = kNoDefinitionLine;
  bool overflow = false;  // the command being compiled did not fit
  bool full = false;      // the program is full: the rest of the section is left out
};
CompileState gCompile;

// A command whose operand is a value: its letters, opcode, width and default. Commands that record
// no kind read their operand as a plain number.
struct ValueCommand {
  std::string_view letters;
  uint8_t opcode;
  int width;
  int32_t fallback;
  bool kinded;
};
// Commands are matched in order by prefix, so "RY" and "RX" must stay ahead of "R". Each kinded
// opcode has its next two values unused, which leaves room for the kind 0..2 added to it.
constexpr std::array<ValueCommand, 16> kValueCommands = {{
    {"RY", 34, 1, 0, true},
    {"RX", 37, 1, 0, true},
    {"P", 1, 1, 0, true},
    {"X", 4, 2, 0, true},
    {"Y", 7, 2, 0, true},
    {"F", 10, 1, 0, true},
    {"R", 13, 1, 0, true},
    {"M", 22, 2, 1000, true},
    {"W", 16, 1, 0, false},
    {"T", 17, 1, 2, false},
    {"[", 18, 2, 0, false},
    {"{", 20, 2, 0, false},
    {"U", 27, 1, 0, false},
    {"Q", 28, 1, 0, false},
    {"S", 29, 1, 0, false},
    {"D", 40, 2, 0, false},
}};

constexpr uint8_t kOpEnd = 0;
constexpr uint8_t kOpBracket = 18;
constexpr uint8_t kOpBracketEnd = 19;
constexpr uint8_t kOpBrace = 20;
constexpr uint8_t kOpBraceEnd = 21;
constexpr uint8_t kOpHalt = 25;
constexpr uint8_t kOpEndTick = 26;
constexpr uint8_t kOpRegister = 30;
constexpr uint8_t kOpSubSprite = 33;
constexpr int kSubSpriteValues = 6;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The last byte is kept for the end byte.
void Put(ManpuSlot& slot, uint8_t byte) {
  // Stopping one short of kManpuProgramBytes leaves EndManpuProgram its byte at slot.length.
  if (slot.length >= kManpuProgramBytes - 1) {
    gCompile.overflow = true;
    return;
  }
  slot.program[static_cast<size_t>(slot.length++)] = byte;
}

void PutValue(ManpuSlot& slot, int32_t value, int width) {
  Put(slot, static_cast<uint8_t>(value));
  // Two-byte values go low byte first: 1000 is stored as 232, 3.
  if (width == 2) Put(slot, static_cast<uint8_t>(static_cast<uint32_t>(value) >> 8));
}

// The digit at text[at], or 0 (reported) when there is none.
int Digit(std::string_view text, size_t at) {
  if (at < text.size() && IsDigit(text[at])) return text[at] - '0';
  ReportManpuError();
  return 0;
}

int16_t SubSpriteValue(std::string_view text) {
  if (text.empty()) return kManpuKeepValue;
  if (IsDigit(text[0]) || text[0] == '-') return static_cast<int16_t>(ReadManpuNumber(text));
  if (text[0] == '>') return static_cast<int16_t>(kManpuTableValue + Digit(text, 1));
  if (text[0] == '?') return static_cast<int16_t>(kManpuRegisterValue + Digit(text, 1));
  ReportManpuError();
  return 0;
}

// "#", the sub-sprite digit, one separator, then six values separated by ",".
void CompileSubSprite(std::string_view text, ManpuSlot& slot) {
  Put(slot, kOpSubSprite);
  Put(slot, static_cast<uint8_t>(Digit(text, 1)));
  // The "#", the digit and one separator are skipped. "#2,1,10,,128" leaves "1,10,,128", which
  // gives 1, 10, keep, 128, keep, keep, each two bytes.
  std::string_view values = text.size() > 3 ? text.substr(3) : std::string_view();
  for (int k = 0; k < kSubSpriteValues; ++k) {
    size_t comma = values.find(',');
    PutValue(slot, SubSpriteValue(values.substr(0, comma)), 2);
    values = comma == std::string_view::npos ? std::string_view() : values.substr(comma + 1);
  }
}

// A loop closer carries its opener's position; without an opener it is an end byte.
void CompileLoopEnd(uint8_t opcode, int32_t start, ManpuSlot& slot) {
  // start is -1 while no "[" or "{" has been compiled since BeginManpuProgram.
  if (start < 0) {
    ReportManpuError();
    Put(slot, kOpEnd);
    return;
  }
  Put(slot, opcode);
  PutValue(slot, start, 2);
}

// "?" r and its operand; a missing digit reads as register 0 (a lone "?" is plain register 0).
void CompileRegister(std::string_view text, ManpuSlot& slot, int index) {
  // The opcode's place is kept so the operand's kind can be added once known. "?3>2" stores 32, 3,
  // 2, and a lone "?" stores 30, 0, 0, 0.
  int32_t at = slot.length;
  Put(slot, kOpRegister);
  bool digit = text.size() > 1 && IsDigit(text[1]);
  if (text.size() > 1 && !digit) ReportManpuError();
  Put(slot, static_cast<uint8_t>(digit ? text[1] - '0' : 0));
  int kind = CompileManpuOperand(digit ? text.substr(1) : text, 2, 0, index);
  if (!gCompile.overflow) slot.program[static_cast<size_t>(at)] = static_cast<uint8_t>(30 + kind);
}

void CompileValueCommand(const ValueCommand& command, std::string_view text, ManpuSlot& slot,
                         int index) {
  int32_t at = slot.length;
  Put(slot, command.opcode);
  // The operand keeps the command's last letter, which CompileManpuOperand skips. "RX+4" passes
  // "X+4", whose "+4" is relative 4, giving bytes 38, 4.
  std::string_view operand = text.substr(command.letters.size() - 1);
  int32_t operand_at = slot.length;
  int kind = CompileManpuOperand(operand, command.width, command.fallback, index);
  if (gCompile.overflow) return;
  if (command.kinded) {
    slot.program[static_cast<size_t>(at)] = static_cast<uint8_t>(command.opcode + kind);
    return;
  }
  // One byte where a number is read would shift every later byte.
  if (kind == kManpuTableOrRegister) {
    ReportManpuError();
    // The lone table or register byte is replaced by the default in the full width, so "W>1"
    // becomes 16, 0.
    slot.length = operand_at;
    PutValue(slot, command.fallback, command.width);
  }
  // A loop goes back to just after its count.
  if (command.opcode == kOpBracket) slot.bracket_start = slot.length;
  if (command.opcode == kOpBrace) slot.brace_start = slot.length;
}

void CompileOne(std::string_view text, ManpuSlot& slot, int index) {
  for (const ValueCommand& command : kValueCommands) {
    if (text.starts_with(command.letters)) {
      CompileValueCommand(command, text, slot, index);
      return;
    }
  }
  // text is never empty here, because CompileManpuCommand returns on empty text.
  switch (text[0]) {
    case 'E':
      Put(slot, kOpEnd);
      return;
    case 'H':
      Put(slot, kOpHalt);
      return;
    case '~':
      Put(slot, kOpEndTick);
      return;
    case ']':
      CompileLoopEnd(kOpBracketEnd, slot.bracket_start, slot);
      return;
    case '}':
      CompileLoopEnd(kOpBraceEnd, slot.brace_start, slot);
      return;
    case '?':
      CompileRegister(text, slot, index);
      return;
    case '#':
      CompileSubSprite(text, slot);
      return;
    default:
      ReportManpuError();
      Put(slot, kOpEnd);
      return;
  }
}

}  // namespace

void ReportManpuError() {
  ReportDefinitionFault(gCompile.file, gCompile.index, Sjis("漫符エラー:") + gCompile.line,
                        "an emotion-symbol line with an unknown command or operand");
}

int32_t ReadManpuNumber(std::string_view text) {
  // The sign comes off first and "$" after it, so "-$10" reads as -16.
  bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  int base = 10;
  if (text.starts_with('$')) {
    base = 16;
    text.remove_prefix(1);
  }
  uint32_t magnitude = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  // 2147483648 is accepted only with a minus sign. Hexadecimal is limited only to 32 bits by
  // from_chars, so "$FFFFFFFF" reads as -1.
  uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      (base == 10 && magnitude > limit)) {
    ReportManpuError();
    return 0;
  }
  return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

void BeginManpuProgram(int slot) {
  ManpuSlot& s = gManpuSlots[static_cast<size_t>(slot)];
  s.length = 0;
  s.bracket_start = -1;
  s.brace_start = -1;
  // overflow is left alone here; CompileManpuCommand clears it before each command.
  gCompile.full = false;
}

void SetManpuLine(std::string_view line, std::string_view file, size_t index) {
  gCompile.line = line;
  gCompile.file = file;
  gCompile.index = index;
}

void CompileManpuCommand(std::string_view text, int slot) {
  if (text.empty() || gCompile.full) return;
  ManpuSlot& s = gManpuSlots[static_cast<size_t>(slot)];
  // A command starting with a digit is a picture number: "12" compiles as "P12".
  std::string command = IsDigit(text[0]) ? "P" + std::string(text) : std::string(text);
  int32_t start = s.length;
  gCompile.overflow = false;
  CompileOne(command, s, slot);
  if (!gCompile.overflow) return;
  // The partly written command is cut back to where it began. full then makes every later command
  // of the section return at once.
  s.length = start;
  gCompile.full = true;
  ReportManpuError();
}

int CompileManpuOperand(std::string_view text, int width, int32_t default_value, int slot) {
  ManpuSlot& s = gManpuSlots[static_cast<size_t>(slot)];
  std::string_view rest = text.empty() ? text : text.substr(1);
  int kind = kManpuAbsolute;
  int32_t value = default_value;
  if (rest.empty()) {
    // the default
  } else if (IsDigit(rest[0])) {
    value = ReadManpuNumber(rest);
  } else if (rest[0] == '=' || rest[0] == '+') {
    // Digits and "=" give absolute values, "+" and "-" relative ones; "-4" is read whole as
    // relative -4.
    kind = rest[0] == '+' ? kManpuRelative : kManpuAbsolute;
    value = ReadManpuNumber(rest.substr(1));
  } else if (rest[0] == '-') {
    kind = kManpuRelative;
    value = ReadManpuNumber(rest);
  } else if (rest[0] == '>' || rest[0] == '?') {
    // Table t is the one byte t and register r the byte 10 + r, with no value bytes after it.
    Put(s, static_cast<uint8_t>((rest[0] == '?' ? 10 : 0) + Digit(rest, 1)));
    return kManpuTableOrRegister;
  } else {
    ReportManpuError();
    value = 0;
  }
  PutValue(s, value, width);
  return kind;
}

void EndManpuProgram(int slot) {
  ManpuSlot& s = gManpuSlots[static_cast<size_t>(slot)];
  // This is written directly, relying on Put having kept this last byte free.
  s.program[static_cast<size_t>(s.length++)] = 0;
  s.pc = 0;
}
