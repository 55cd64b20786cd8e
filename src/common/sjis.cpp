/*
 * Walks Shift-JIS engine text one character at a time, so that byte searches, case changes and
 * separator rewrites never touch a trail byte, and converts between code pages through iconv. Each
 * walk starts at byte 0 and steps by CharLength, which keeps every tested position on a character
 * start. ConvertText keeps a cache of open converters for each thread and resets a reused
 * converter before each conversion. Sjis and Gbk turn UTF-8 source literals into engine bytes and
 * abort when a literal has no form in the target page.
 */
#include "common/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

size_t CharLength(std::string_view text, size_t position) {
  if (position >= text.size()) return 0;
  // The size check makes a lead byte that ends the text count as one byte, so callers stepping by
  // the result always advance and never read past the end.
  if (IsLeadByte(static_cast<uint8_t>(text[position])) && position + 1 < text.size()) return 2;
  return 1;
}

uint16_t CharCode(std::string_view text, size_t position) {
  size_t length = CharLength(text, position);
  if (length == 0) return 0;
  uint16_t code = static_cast<uint8_t>(text[position]);
  // Example: bytes 83 5C give 0x835C, and a single 0x41 gives 0x41.
  if (length == 2)
    code = static_cast<uint16_t>((code << 8) | static_cast<uint8_t>(text[position + 1]));
  return code;
}

std::string CharText(uint16_t code) {
  std::string text;
  // Only a code above 0xFF is split into lead and trail bytes, so CharText(0x835C) gives 83 5C and
  // CharText(0x41) gives one byte.
  if (code > 0xFF) text.push_back(static_cast<char>(code >> 8));
  text.push_back(static_cast<char>(code & 0xFF));
  return text;
}

void ToUpperAsciiInPlace(std::string& text) {
  // Stepping by CharLength skips trail bytes, so a trail byte in the 'a'..'z' range, such as 0x61
  // after a lead byte, is not upper-cased.
  for (size_t i = 0; i < text.size(); i += CharLength(text, i)) {
    if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
  }
}

std::string ToUpperAscii(std::string_view text) {
  std::string upper(text);
  ToUpperAsciiInPlace(upper);
  return upper;
}

size_t FindAsciiByte(std::string_view text, char byte, size_t from) {
  // The walk starts at 0 rather than at `from`, so a `from` that lands on a trail byte still
  // follows character boundaries; earlier positions are passed over without matching.
  for (size_t i = 0; i < text.size(); i += CharLength(text, i)) {
    if (i >= from && text[i] == byte) return i;
  }
  return std::string_view::npos;
}

size_t FindLastAsciiByte(std::string_view text, char byte) {
  size_t found = std::string_view::npos;
  for (size_t i = 0; i < text.size(); i += CharLength(text, i)) {
    if (text[i] == byte) found = i;
  }
  return found;
}

size_t FindText(std::string_view text, std::string_view needle, size_t from) {
  if (needle.empty()) return std::string_view::npos;
  // The loop stops once fewer than needle.size() bytes remain, and matches are tried only at
  // character starts, so "\x5C" is not found inside 83 5C.
  for (size_t i = 0; i + needle.size() <= text.size(); i += CharLength(text, i)) {
    if (i >= from && text.compare(i, needle.size(), needle) == 0) return i;
  }
  return std::string_view::npos;
}

std::string BackslashesToSlashes(std::string_view text) {
  std::string result(text);
  for (size_t i = 0; i < result.size(); i += CharLength(result, i)) {
    if (result[i] == '\\') result[i] = '/';
  }
  return result;
}

namespace {

// A thread's open converters, one per pair of code pages: opening one loads the code page's module
// and closing the last unloads it, which every frame's labels and glyphs would otherwise pay.
class Converters {
 public:
  Converters() = default;
  Converters(const Converters&) = delete;
  Converters& operator=(const Converters&) = delete;
  ~Converters() {
    for (const Converter& converter : open_) iconv_close(converter.cd);
  }

  // A converter in its initial state, or nullopt when iconv has no such pair.
  std::optional<iconv_t> Get(const char* from, const char* to) {
    for (const Converter& converter : open_) {
      // The names are compared by content, so equal names passed through different pointers share
      // one converter.
      if (converter.from == from && converter.to == to) {
        // This resets the reused converter's shift state, so leftover state from one conversion
        // does not carry into the next.
        iconv(converter.cd, nullptr, nullptr, nullptr, nullptr);
        return converter.cd;
      }
    }
    iconv_t cd = iconv_open(to, from);
    // iconv_open returns (iconv_t)-1 for an unsupported pair; nothing is cached then, so the pair
    // is tried again on the next call.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    open_.push_back({from, to, cd});
    return cd;
  }

 private:
  struct Converter {
    std::string from;
    std::string to;
    iconv_t cd;
  };
  std::vector<Converter> open_;
};

}  // namespace

std::optional<std::string> ConvertText(std::string_view text, const char* from, const char* to) {
  // An iconv descriptor holds conversion state, so each thread keeps its own set, and the
  // destructor closes that set when the thread ends.
  thread_local Converters converters;
  std::optional<iconv_t> converter = converters.Get(from, to);
  if (!converter) return std::nullopt;
  iconv_t cd = *converter;
  // The buffer has room for four output bytes per input byte plus 16; output that needs more makes
  // iconv fail, giving nullopt.
  std::string out(text.size() * 4 + 16, '\0');
  char* in_ptr = const_cast<char*>(text.data());
  size_t in_left = text.size();
  char* out_ptr = out.data();
  size_t out_left = out.size();
  size_t result = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  // The call with null input flushes any pending shift sequence into the output.
  if (result != static_cast<size_t>(-1)) result = iconv(cd, nullptr, nullptr, &out_ptr, &out_left);
  // Invalid or incomplete input, or any input left unconverted, yields nullopt rather than a
  // partial result.
  if (result == static_cast<size_t>(-1) || in_left != 0) return std::nullopt;
  // Trims the buffer to the bytes actually written.
  out.resize(out.size() - out_left);
  return out;
}

std::optional<std::string> Utf8ToSjis(std::string_view utf8) {
  return ConvertText(utf8, "UTF-8", "CP932");
}
std::optional<std::string> SjisToUtf8(std::string_view sjis) {
  return ConvertText(sjis, "CP932", "UTF-8");
}
std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
  return ConvertText(utf8, "UTF-8", "CP936");
}
std::optional<std::string> GbkToUtf8(std::string_view gbk) {
  return ConvertText(gbk, "CP936", "UTF-8");
}

namespace {

std::string LiteralOrAbort(std::optional<std::string> converted, std::string_view utf8) {
  if (!converted) {
    std::fprintf(stderr, "zolt: literal has no form in the engine's code page: %.*s\n",
                 static_cast<int>(utf8.size()), utf8.data());
    // The UTF-8 text is printed before aborting, so the failing literal is named.
    std::abort();
  }
  return std::move(*converted);
}

}  // namespace

std::string Sjis(std::string_view utf8) {
  return LiteralOrAbort(Utf8ToSjis(utf8), utf8);
}
std::string Gbk(std::string_view utf8) {
  return LiteralOrAbort(Utf8ToGbk(utf8), utf8);
}
