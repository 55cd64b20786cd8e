/*
 * Keeps integer and string values in an INI-style file in the user's config folder, found by key,
 * section and name as in a registry. Headers read [Software\key\section] and entries name=value,
 * and bytes that would break that layout are written as %XX. Each read scans the file again. Each
 * write re-reads it inside a FolderTurn, changes or adds one line, and replaces the whole file
 * through a temporary, so writers go one at a time and none loses another's value.
 */
#include "platform/registry.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <vector>

#include "common/sjis.h"
#include "platform/folder_turn.h"
#include "platform/replacing_file_writer.h"
#include "platform/system/xdg_dirs.h"

namespace {

// Control bytes are escaped so a newline or CR cannot split a line, and '%' because it starts an
// escape. Names also escape '[', ']', '=' and DEL, so a name can neither look like a header nor
// hide the separator.
bool NeedsEscape(uint8_t byte, bool in_name) {
  if (byte < 0x20 || byte == '\\' || byte == '%') return true;
  return in_name && (byte == '[' || byte == ']' || byte == '=' || byte == 0x7F);
}

// Byte by byte, so a 0x5C trail byte is escaped like a separator and comes back unchanged.
std::string Escape(std::string_view text, bool in_name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (char c : text) {
    auto byte = static_cast<uint8_t>(c);
    // For example, with in_name set, "a=b" becomes "a%3Db": '=' is 0x3D, so kHex[3] is '3' and
    // kHex[13] is 'D'.
    if (NeedsEscape(byte, in_name)) {
      escaped += '%';
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 15];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A '%' not followed by two hex digits makes the whole value unreadable, not only that byte;
// lower-case digits are accepted too.
std::optional<std::string> Unescape(std::string_view text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      plain += text[i];
      continue;
    }
    // "%4" has size 2, so i + 2 reaches the size and the text is refused; "%41" passes.
    if (i + 2 >= text.size()) return std::nullopt;
    int high = HexDigit(text[i + 1]);
    int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    plain += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return plain;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ToUpperAscii(a) == ToUpperAscii(b);
}

// A file saved with CRLF ends each line with '\r' after the split on '\n'; that is dropped before
// headers and values are judged.
std::string_view WithoutCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The section's name when the line is a section header.
std::optional<std::string_view> SectionOf(std::string_view line) {
  line = WithoutCr(line);
  // The brackets must be the first and last characters, with no blanks around them; "[]" names the
  // empty section.
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return line.substr(1, line.size() - 2);
}

// Far more than the values of hundreds of titles take (a title's are some twenty lines of at
// most a few hundred bytes), and little enough to read in a moment at every call.
constexpr size_t kMostRegistryBytes = 1 << 20;

// At most kMostRegistryBytes of the file; a line the cap cuts is left out whole.
std::string ReadCapped(std::ifstream& in) {
  std::string content;
  char chunk[65536];
  while (content.size() < kMostRegistryBytes) {
    in.read(chunk, static_cast<std::streamsize>(
                       std::min(sizeof chunk, kMostRegistryBytes - content.size())));
    content.append(chunk, static_cast<size_t>(in.gcount()));
    // A short read means the end of the file (or a failure), so what came in so far is whole.
    if (!in) return content;
  }
  // More follows past the cap, so the last line may be cut: everything after the final newline
  // goes, and with no newline at all nothing is kept. "a=1\nb=2..." keeps "a=1\n".
  if (in.peek() != std::ifstream::traits_type::eof()) {
    const size_t last_end = content.rfind('\n');
    content.resize(last_end == std::string::npos ? 0 : last_end + 1);
  }
  return content;
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  if (!in) return lines;
  const std::string content = ReadCapped(in);
  size_t start = 0;
  // A last line without a newline is still kept, and a final newline adds no empty line: "x\n"
  // gives only "x".
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    lines.emplace_back(content, start, end - start);
    start = end + 1;
  }
  return lines;
}

// Where a value is (or would go) among the lines of the file.
struct ValuePlace {
  // Unset when the name is absent; section_line is unset, and both are, when the section is
  // missing.
  std::optional<size_t> value_line;
  std::optional<size_t> section_line;
  size_t insert_at = 0;  // after the section's last non-empty line
};

// Only the first header that matches is searched, because the next header after it stops the scan.
// Within that section, the first line whose text before its first '=' matches the name wins. Blank
// lines do not move insert_at, so a new entry goes after the section's last content and before the
// blank lines that precede the next header.
ValuePlace FindValue(const std::vector<std::string>& lines, std::string_view section,
                     std::string_view name) {
  ValuePlace place;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (auto header = SectionOf(lines[i])) {
      if (place.section_line) break;
      if (SameName(*header, section)) {
        place.section_line = i;
        place.insert_at = i + 1;
      }
      continue;
    }
    if (!place.section_line) continue;
    if (!WithoutCr(lines[i]).empty()) place.insert_at = i + 1;
    size_t equals = lines[i].find('=');
    if (!place.value_line && equals != std::string::npos &&
        SameName(std::string_view(lines[i]).substr(0, equals), name)) {
      place.value_line = i;
    }
  }
  return place;
}

// Key "Game" and section "Save" give "Software\Game\Save". A backslash inside the key or section
// is escaped, so it cannot pose as the separator.
std::string SectionName(std::string_view key, std::string_view section) {
  return "Software\\" + Escape(key, true) + "\\" + Escape(section, true);
}

// Runs without the turn and returns the text after the first '=', still escaped. A missing file
// has no lines, so this returns nothing.
std::optional<std::string> ReadRaw(std::string_view key, std::string_view section,
                                   std::string_view name) {
  std::filesystem::path path = RegistryFilePath();
  std::vector<std::string> lines = ReadLines(path);
  ValuePlace place = FindValue(lines, SectionName(key, section), Escape(name, true));
  if (!place.value_line) return std::nullopt;
  std::string_view line = WithoutCr(lines[*place.value_line]);
  return std::string(line.substr(line.find('=') + 1));
}

// If Write or Commit fails, the writer discards its temporary and the old file stays as it was;
// 0600 keeps the file to its owner.
bool ReplaceFile(const std::filesystem::path& path, const std::string& content) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  ReplacingFileWriter writer(path, 0600);
  return writer.Write(content) && writer.Commit();
}

bool WriteRaw(std::string_view key, std::string_view section, std::string_view name,
              const std::string& escaped_value) {
  std::filesystem::path path = RegistryFilePath();
  // Writers take turns for the whole read, change and replace, so none writes back a copy that
  // misses another's value.
  FolderTurn turn(path.parent_path());
  std::vector<std::string> lines = ReadLines(path);
  std::string section_name = SectionName(key, section);
  std::string escaped_name = Escape(name, true);
  ValuePlace place = FindValue(lines, section_name, escaped_name);
  std::string entry = escaped_name + "=" + escaped_value;
  if (place.value_line) {
    lines[*place.value_line] = entry;
  } else if (place.section_line) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place.insert_at), entry);
  } else {
    // A new section follows a single blank line, unless the file is empty or already ends in one.
    if (!lines.empty() && !WithoutCr(lines.back()).empty()) lines.emplace_back();
    lines.push_back("[" + section_name + "]");
    lines.push_back(entry);
  }
  std::string content;
  // Each line gets '\n', so the file always ends in a newline; CRs on lines left untouched are
  // kept.
  for (const std::string& line : lines) content += line + "\n";
  return ReplaceFile(path, content);
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::filesystem::path RegistryFilePath() {
  return XdgConfigHome() / "zolt" / "registry.ini";
}

// from_chars takes an optional '-' but not '+', and it must use up all the trimmed text; "42x"
// stops at 'x' and an out-of-range number reports an error, so both give the default.
int32_t RegIniFile::ReadInteger(std::string_view section, std::string_view name,
                                int32_t default_value) const {
  std::optional<std::string> raw = ReadRaw(key_, section, name);
  if (!raw) return default_value;
  std::string_view text = TrimBlanks(*raw);
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return default_value;
  }
  return value;
}

std::string RegIniFile::ReadString(std::string_view section, std::string_view name,
                                   std::string_view default_value) const {
  std::optional<std::string> raw = ReadRaw(key_, section, name);
  // A value that cannot be unescaped reads as the default, the same as a missing one.
  std::optional<std::string> value = raw ? Unescape(*raw) : std::nullopt;
  return value ? *value : std::string(default_value);
}

bool RegIniFile::WriteInteger(std::string_view section, std::string_view name,
                              int32_t value) const {
  // Digits and '-' never need escaping, so the number is written as it is.
  return WriteRaw(key_, section, name, std::to_string(value));
}

bool RegIniFile::WriteString(std::string_view section, std::string_view name,
                             std::string_view value) const {
  // Unlike names, values keep '[', ']' and '=' plain, since reading splits only at a line's first
  // '='.
  return WriteRaw(key_, section, name, Escape(value, false));
}
