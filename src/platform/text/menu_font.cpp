/*
 * Finds a Japanese-capable sans-serif face through fontconfig, plus a simplified Chinese one as a
 * fallback, and opens both at one pixel size with FreeType, reading through OpenFaceReadingFile.
 * Render turns UTF-8 into code points and, for each point, picks the face with FaceFor. It makes
 * two passes over the points: the first adds up advances to size the bitmap, and the second
 * renders each glyph into it. Both faces and the library belong to the MenuFont and are released
 * in its destructor.
 */
#include "platform/text/menu_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "common/sjis.h"
#include "platform/text/fontconfig_start.h"
#include "platform/text/read_face.h"

namespace {

// The file and the face within it that fontconfig picks for a pattern.
std::optional<std::pair<std::string, int>> FindMenuFace(const char* pattern_text) {
  StartFontconfig();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(pattern_text));
  if (!pattern) return std::nullopt;
  // Without these two substitution steps, FcFontMatch would compare the bare pattern and could
  // pick a face that lacks the language's characters.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  // The match is a separate pattern, so the query can go now.
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;
  std::optional<std::pair<std::string, int>> found;
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    // When the match has no FC_INDEX, index stays 0, the first face in the file.
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    found.emplace(reinterpret_cast<char*>(file), index);
  }
  FcPatternDestroy(match);
  return found;
}

FT_Face OpenSizedFace(FT_Library library, const char* pattern_text, int pixel_size) {
  auto found = FindMenuFace(pattern_text);
  FT_Face face = nullptr;
  if (!found || OpenFaceReadingFile(library, found->first, found->second, &face) != 0)
    return nullptr;
  // A width of 0 tells FreeType to use the height for both, giving square pixels of `pixel_size`.
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size));
  return face;
}

std::u32string CodePoints(std::string_view utf8) {
  std::optional<std::string> wide = ConvertText(utf8, "UTF-8", "UTF-32LE");
  std::u32string points;
  if (!wide) return points;
  // Each code point is four little-endian bytes; a trailing group shorter than four is dropped.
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
  if (FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    return;
  }
  face_ = OpenSizedFace(library_, "sans-serif:lang=ja", pixel_size);
  // The Chinese face is looked up only when the Japanese one opened, so Loaded() depends on
  // `face_` alone.
  if (face_) chinese_face_ = OpenSizedFace(library_, "sans-serif:lang=zh-cn", pixel_size);
}

MenuFont::~MenuFont() {
  // Faces are closed before the library that owns them.
  if (chinese_face_) FT_Done_Face(chinese_face_);
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
}

FT_Face MenuFont::FaceFor(char32_t point) const {
  // A glyph index of 0 means the face lacks the character; when neither face has it, the Japanese
  // face draws its missing glyph.
  if (FT_Get_Char_Index(face_, point) != 0 || !chinese_face_) return face_;
  return FT_Get_Char_Index(chinese_face_, point) != 0 ? chinese_face_ : face_;
}

TextBitmap MenuFont::Render(std::string_view utf8) const {
  TextBitmap bitmap;
  if (!face_) return bitmap;
  std::u32string points = CodePoints(utf8);
  // FreeType size metrics are 26.6 fixed point, so >> 6 gives whole pixels.
  int ascent = static_cast<int>(face_->size->metrics.ascender >> 6);
  // The descender is negative, so the difference is the full line height: for example, ascender 14
  // and descender -4 give 18 rows.
  bitmap.height =
      static_cast<int>((face_->size->metrics.ascender - face_->size->metrics.descender) >> 6);
  for (char32_t point : points) {
    FT_Face face = FaceFor(point);
    // A character that fails to load adds no width here, and the second pass also skips it, so the
    // two passes agree.
    if (FT_Load_Char(face, point, FT_LOAD_DEFAULT) == 0)
      bitmap.width += static_cast<int>(face->glyph->advance.x >> 6);
  }
  bitmap.coverage.assign(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height), 0);
  int pen = 0;
  for (char32_t point : points) {
    FT_Face face = FaceFor(point);
    if (FT_Load_Char(face, point, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot glyph = face->glyph;
    for (unsigned row = 0; row < glyph->bitmap.rows; ++row) {
      // Rows are placed from the baseline: with ascent 14 and bitmap_top 10, glyph row 0 lands at
      // y = 4.
      int y = ascent - glyph->bitmap_top + static_cast<int>(row);
      if (y < 0 || y >= bitmap.height) continue;
      for (unsigned column = 0; column < glyph->bitmap.width; ++column) {
        int x = pen + glyph->bitmap_left + static_cast<int>(column);
        if (x < 0 || x >= bitmap.width) continue;
        uint8_t value =
            glyph->bitmap.buffer[static_cast<ptrdiff_t>(row) * glyph->bitmap.pitch + column];
        uint8_t& cell = bitmap.coverage[static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) +
                                        static_cast<size_t>(x)];
        // Taking the maximum keeps overlapping edges of neighbouring glyphs from replacing each
        // other's ink.
        cell = std::max(cell, value);
      }
    }
    pen += static_cast<int>(glyph->advance.x >> 6);
  }
  return bitmap;
}
