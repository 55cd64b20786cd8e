#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The message font's start-up: the faces offered, the default face, the glyph cell metrics and
// whether the stored atlas "_FONTSET.ZLK" can be used.

inline constexpr int kMessageAtlasSlots = 24768;
inline constexpr size_t kFontSetHeaderSize = 128;
inline constexpr size_t kFontSetNameSize = 120;

// The installed Japanese faces that the font picker offers.
inline std::vector<std::string> gFontList;

// "ＭＳ 明朝" when record cell 14 is 0, else "ＭＳ ゴシック"; "メイリオ" instead when cell 15 is on
// and it is installed.
std::string DefaultMessageFace();

// Fills gFontList, gives an empty FONT_NAME the default face and computes the glyph cell: width
// base size + 12, height base size + 22, two bytes per pixel.
void PrepareMessageFont();

// The bytes of a "_FONTSET.ZLK" for the current cell: the header and every slot.
uintmax_t FontSetFileSize();
// True when a header (at least its first 122 bytes) names the current cell and face.
bool FontSetHeaderMatches(std::span<const uint8_t> header);
// True when the file holds an atlas for the current cell and face: its first byte is the cell
// width, the second the height, the next 120 bytes the face name (compared up to its first zero
// byte), and it is long enough for every slot. A short file is not trusted.
bool FontSetFileMatches(std::string_view path);
