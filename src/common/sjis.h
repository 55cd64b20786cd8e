#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Engine text is Shift-JIS (code page 932) bytes. Every lead-byte decision goes through here.

// The code page 932 lead-byte test: 0x81..0x9F and 0xE0..0xFC.
constexpr bool IsLeadByte(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The code page 936 (GBK) lead-byte test, for the few GBK texts: 0x81..0xFE.
constexpr bool IsGbkLeadByte(uint8_t byte) {
  return byte >= 0x81 && byte <= 0xFE;
}

// Bytes taken by the character at `position`: 2 for a lead byte followed by a trail byte, else 1
// (a lone lead byte at the end of the text counts as one byte). 0 at or past the end.
size_t CharLength(std::string_view text, size_t position);

// The character's code as the engine compares them: (lead << 8) | trail, or the single byte.
uint16_t CharCode(std::string_view text, size_t position);
// The bytes of a code: the lead and trail byte of a code above 0xFF, else the single byte.
std::string CharText(uint16_t code);

// Upper-cases the ASCII letters a..z only; trail bytes of double-byte characters never change.
void ToUpperAsciiInPlace(std::string& text);
std::string ToUpperAscii(std::string_view text);

// Position of the single-byte character `byte` (an ASCII byte), skipping trail bytes; npos if none.
size_t FindAsciiByte(std::string_view text, char byte, size_t from = 0);
// The same, searching backwards for the last occurrence.
size_t FindLastAsciiByte(std::string_view text, char byte);
// Position of `needle` starting at a character start of `text` (never inside a double-byte
// character), from `from` on; npos if none. An empty needle is found nowhere.
size_t FindText(std::string_view text, std::string_view needle, size_t from = 0);

// "\" separators become "/", leaving a 0x5C trail byte (as in "ソ" 83 5C) in place.
std::string BackslashesToSlashes(std::string_view text);

// Code-page conversion through iconv. std::nullopt when the input does not convert.
std::optional<std::string> ConvertText(std::string_view text, const char* from, const char* to);
std::optional<std::string> Utf8ToSjis(std::string_view utf8);
std::optional<std::string> SjisToUtf8(std::string_view sjis);
std::optional<std::string> Utf8ToGbk(std::string_view utf8);
std::optional<std::string> GbkToUtf8(std::string_view gbk);

// A Shift-JIS literal from a UTF-8 literal in the source: Sjis("起動ログ.txt"). Text that has no
// Shift-JIS form is a programming error and aborts.
std::string Sjis(std::string_view utf8);
// A GBK literal (window-menu items and a few dialog texts) from a UTF-8 literal.
std::string Gbk(std::string_view utf8);
