#include "platform/text/menu_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <optional>
#include <string>

#include "common/sjis.h"

namespace {

std::optional<std::string> FindMenuFace() {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
  if (!pattern) return std::nullopt;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;
  std::optional<std::string> path;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
    path = std::string(reinterpret_cast<char*>(file));
  FcPatternDestroy(match);
  return path;
}

std::u32string CodePoints(std::string_view utf8) {
  std::optional<std::string> wide = ConvertText(utf8, "UTF-8", "UTF-32LE");
  std::u32string points;
  if (!wide) return points;
  for (size_t i = 0; i + 4 <= wide->size(); i += 4) {
    auto byte = [&](size_t k) {
      return static_cast<char32_t>(static_cast<uint8_t>((*wide)[i + k]));
    };
    points.push_back(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
  }
  return points;
}

}  // namespace

MenuFont::MenuFont(int pixel_size) {
  std::optional<std::string> path = FindMenuFace();
  if (!path || FT_Init_FreeType(&library_) != 0) return;
  if (FT_New_Face(library_, path->c_str(), 0, &face_) != 0) {
    face_ = nullptr;
    return;
  }
  FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixel_size));
}

MenuFont::~MenuFont() {
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
}

TextBitmap MenuFont::Render(std::string_view utf8) const {
  TextBitmap bitmap;
  if (!face_) return bitmap;
  std::u32string points = CodePoints(utf8);
  int ascent = static_cast<int>(face_->size->metrics.ascender >> 6);
  bitmap.height =
      static_cast<int>((face_->size->metrics.ascender - face_->size->metrics.descender) >> 6);
  for (char32_t point : points) {
    if (FT_Load_Char(face_, point, FT_LOAD_DEFAULT) == 0)
      bitmap.width += static_cast<int>(face_->glyph->advance.x >> 6);
  }
  bitmap.coverage.assign(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height), 0);
  int pen = 0;
  for (char32_t point : points) {
    if (FT_Load_Char(face_, point, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot glyph = face_->glyph;
    for (unsigned row = 0; row < glyph->bitmap.rows; ++row) {
      int y = ascent - glyph->bitmap_top + static_cast<int>(row);
      if (y < 0 || y >= bitmap.height) continue;
      for (unsigned column = 0; column < glyph->bitmap.width; ++column) {
        int x = pen + glyph->bitmap_left + static_cast<int>(column);
        if (x < 0 || x >= bitmap.width) continue;
        uint8_t value =
            glyph->bitmap.buffer[static_cast<ptrdiff_t>(row) * glyph->bitmap.pitch + column];
        uint8_t& cell = bitmap.coverage[static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) +
                                        static_cast<size_t>(x)];
        cell = std::max(cell, value);
      }
    }
    pen += static_cast<int>(glyph->advance.x >> 6);
  }
  return bitmap;
}
