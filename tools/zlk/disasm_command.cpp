// zlk disasm FILE: a compiled script as readable records, one a line:
//   offset line NAME operands
// with strings shown as index:"text", then the labels and the string table.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/byte_reader.h"
#include "common/sjis.h"
#include "script/compiled_script.h"
#include "script/expression.h"
#include "script/opcodes.h"
#include "zlk_command.h"

namespace {

// Converts SJIS text to UTF-8 for the terminal. Bytes that fail to convert are printed as they are
// stored.
std::string Readable(std::string_view sjis) {
  return SjisToUtf8(sjis).value_or(std::string(sjis));
}

// Reads one record body by its opcode's layout and writes the operands.
class BodyPrinter {
 public:
  BodyPrinter(std::span<const uint8_t> body, const CompiledScriptView& script)
      : body_(body), script_(script) {}

  // Walks the layout's space-separated items, taking each item's first character as its kind. It
  // stops at '*', at the end of the layout, or once a read has run past the body. Any bytes left
  // unread are then appended in hex, so each body byte appears in the output.
  std::string Print(std::string_view layout) {
    while (!layout.empty() && layout[0] != '*' && ok_) {
      size_t end = layout.find(' ');
      Item(layout[0]);
      layout = end == std::string_view::npos ? std::string_view() : layout.substr(end + 1);
    }
    while (pos_ < body_.size()) out_ += Hex(body_[pos_++]);
    return out_;
  }

 private:
  static std::string Hex(uint8_t byte) {
    char text[4];
    std::snprintf(text, sizeof text, " %02X", byte);
    return text;
  }

  // Reads one byte. At the end of the body it clears ok_, which stops Print's walk of the layout.
  std::optional<uint8_t> Byte() {
    if (pos_ >= body_.size()) return ok_ = false, std::nullopt;
    return body_[pos_++];
  }
  // Reads a little-endian integer of count bytes. Two bytes are sign-extended through int16_t, so
  // FE FF gives -2; four bytes are reinterpreted as int32_t. With too few bytes left it clears ok_
  // and consumes nothing.
  std::optional<int32_t> Le(size_t count) {
    if (body_.size() - pos_ < count) return ok_ = false, std::nullopt;
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) value |= static_cast<uint32_t>(body_[pos_ + i]) << (8 * i);
    pos_ += count;
    return count == 2 ? static_cast<int16_t>(value) : static_cast<int32_t>(value);
  }

  // Prints the signed index, then the text only when the index falls inside the string table. A
  // negative or too-large index prints the number alone.
  void String() {
    auto index = Le(2);
    if (!index) return;
    out_ += " " + std::to_string(*index);
    if (*index >= 0 && static_cast<size_t>(*index) < script_.strings.size()) {
      out_ += ":\"" + Readable(script_.strings[static_cast<size_t>(*index)]) + "\"";
    }
  }

  // Prints an expression as bracketed hex. Each token's first byte sets, through
  // ExpressionTokenLength, how many bytes follow it. The list ends after kTokenEnd or at the end
  // of the body.
  void Tokens() {
    out_ += " [";
    while (auto first = Byte()) {
      out_ += Hex(*first);
      for (size_t i = 1; i < ExpressionTokenLength(*first); ++i) {
        if (auto byte = Byte()) out_ += Hex(*byte);
      }
      if (*first == kTokenEnd) break;
    }
    out_ += " ]";
  }

  // A count byte n is followed by n + 1 two-byte targets, printed unsigned; n=2 therefore reads
  // six more bytes.
  void Table() {
    auto count = Byte();
    if (!count) return;
    out_ += " n=" + std::to_string(*count) + " ->";
    for (int i = 0; i <= *count; ++i) {
      if (auto target = Le(2)) out_ += " " + std::to_string(static_cast<uint16_t>(*target));
    }
  }

  // Layout letters: w is a signed 16-bit value, d a signed 32-bit one, v a variable number, s and
  // D a string index, x an expression and c a table. Any other letter reads one byte.
  void Item(char kind) {
    switch (kind) {
      case 'w':
        if (auto value = Le(2)) out_ += " " + std::to_string(*value);
        break;
      case 'd':
        if (auto value = Le(4)) out_ += " " + std::to_string(*value);
        break;
      case 'v':
        if (auto value = Le(2)) out_ += " var " + std::to_string(static_cast<uint16_t>(*value));
        break;
      case 's':
      case 'D':
        String();
        break;
      case 'x':
        Tokens();
        break;
      case 'c':
        Table();
        break;
      default:
        if (auto value = Byte()) out_ += " " + std::to_string(*value);
        break;
    }
  }

  std::span<const uint8_t> body_;
  const CompiledScriptView& script_;
  size_t pos_ = 0;
  bool ok_ = true;
  std::string out_;
};

// Each record is a header of kInstructionHeaderSize bytes, with a 16-bit line at its start and the
// body length at byte 2, followed by the body whose first byte is the opcode. The walk stops at an
// unreadable line, a zero length, or a body that would pass the end. The closing "end" line shows
// the offset reached.
void PrintRecords(const CompiledScriptView& script) {
  std::span<const uint8_t> code = script.code;
  size_t pos = 0;
  while (pos + kInstructionHeaderSize <= code.size()) {
    auto line = ReadI16At(code, pos);
    size_t length = code[pos + 2];
    if (!line || length == 0 || pos + kInstructionHeaderSize + length > code.size()) break;
    auto body = code.subspan(pos + kInstructionHeaderSize, length);
    // Any byte value indexes kOpcodeTable. A row with no name is printed as OP followed by the
    // number.
    const OpcodeRow& row = kOpcodeTable[body[0]];
    std::string name = row.name.empty() ? "OP" + std::to_string(body[0]) : std::string(row.name);
    std::string operands = BodyPrinter(body.subspan(1), script).Print(row.layout);
    // The offset is zero-padded to five digits and the source line right-aligned in five columns.
    std::printf("%05zu %5d %s%s\n", pos, *line, name.c_str(), operands.c_str());
    pos += kInstructionHeaderSize + length;
  }
  std::printf("%05zu end\n", pos);
}

int Disassemble(std::span<char* const> args) {
  if (args.size() != 1) {
    std::fputs("usage: zlk disasm FILE\n", stderr);
    return 2;
  }
  if (!InputFound(args[0])) return 1;
  std::ifstream file(args[0], std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                             std::istreambuf_iterator<char>()};
  // A file that cannot be opened yields no bytes and is reported the same way as one that does not
  // parse.
  auto script = file.is_open() ? ParseCompiledScript(bytes) : std::nullopt;
  if (!script) {
    std::fprintf(stderr, "zlk: %s: not a compiled script\n", args[0]);
    return 1;
  }
  PrintRecords(*script);
  // label_offsets is read at the same index as label_names.
  for (size_t i = 0; i < script->label_names.size(); ++i) {
    std::printf("label %s -> %u\n", Readable(script->label_names[i]).c_str(),
                script->label_offsets[i]);
  }
  for (size_t i = 0; i < script->strings.size(); ++i) {
    std::printf("string %zu \"%s\"\n", i, Readable(script->strings[i]).c_str());
  }
  return 0;
}

// Registers itself in main's command table when this object is constructed.
const ZlkCommand kDisasm(
    "disasm", "disasm FILE",
    "Shows a compiled script (NAME.CMP from zoltc) as records, one a line: offset, source\n"
    "line, command and operands; then its labels and its string table.\n",
    Disassemble);

}  // namespace
