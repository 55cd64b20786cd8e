/*
 * Rasterizes single characters and reads face metrics with FreeType. A name and charset are
 * resolved once through LookUpFontFile and cached in by_name. by_name points into by_file, where
 * each file and face index is opened once and kept for the run; neither map is freed. Several
 * names can share one Face, so FaceAtSize resets the pixel size whenever the cached em_pixels
 * differs. A glyph or metric must therefore be used before another size is set on the same face.
 */
#include "platform/text/glyph_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "common/sjis.h"
#include "platform/text/font_lookup.h"
#include "platform/text/read_face.h"

namespace {

// A glyph this tall could never fit a caller's 64 KiB glyph buffer; larger requests are drawn at
// this size rather than letting a bad size setting allocate without bound.
constexpr int kMaxEmPixels = 1024;

struct Face {
  FT_Face face = nullptr;
  int em_pixels = 0;
};

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library opened = nullptr;
    return FT_Init_FreeType(&opened) == 0 ? opened : nullptr;
  }();
  return library;
}

// Faces are opened once per font file and kept for the run; names map onto them.
Face* OpenFace(const FontFile& file) {
  static auto* by_file = new std::map<std::pair<std::string, int>, Face>();
  auto key = std::make_pair(file.path, file.index);
  auto found = by_file->find(key);
  // A file that failed to open stays cached with a null face, so the open is not retried. The
  // operator[] insertion below is what records that failure.
  if (found != by_file->end()) return found->second.face ? &found->second : nullptr;
  Face& face = (*by_file)[key];
  if (!Library() || OpenFaceReadingFile(Library(), file.path, file.index, &face.face) != 0) {
    face.face = nullptr;
    return nullptr;
  }
  return &face;
}

Face* FindFace(std::string_view name, FontCharset charset) {
  static auto* by_name = new std::map<std::pair<std::string, FontCharset>, Face*>();
  std::pair<std::string, FontCharset> key(name, charset);
  auto found = by_name->find(key);
  if (found != by_name->end()) return found->second;
  std::optional<FontFile> file = LookUpFontFile(name, charset);
  Face* face = file ? OpenFace(*file) : nullptr;
  by_name->emplace(std::move(key), face);
  return face;
}

Face* FaceAtSize(std::string_view name, int em_pixels,
                 FontCharset charset = FontCharset::kShiftJis) {
  if (em_pixels < 1) return nullptr;
  Face* face = FindFace(name, charset);
  if (!face) return nullptr;
  // Requests above kMaxEmPixels are drawn at kMaxEmPixels, and the clamped value is the one stored
  // for Embolden and GetFaceMetrics.
  em_pixels = std::min(em_pixels, kMaxEmPixels);
  if (face->em_pixels != em_pixels) {
    if (FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(em_pixels)) != 0) return nullptr;
    face->em_pixels = em_pixels;
  }
  return face;
}

const char* CodePage(FontCharset charset) {
  switch (charset) {
    case FontCharset::kShiftJis:
      return "CP932";
    case FontCharset::kGb2312:
      return "CP936";
    case FontCharset::kAnsi:
      break;
  }
  return "CP1252";
}

std::optional<char32_t> DecodeChar(uint32_t code, FontCharset charset) {
  if (code > 0xFFFF) return std::nullopt;
  std::string bytes;
  // A code above 0xFF is a two-byte character with the lead byte in the high half: 0x1234 becomes
  // the bytes 0x12 and 0x34.
  if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
  bytes.push_back(static_cast<char>(code & 0xFF));
  std::optional<std::string> utf32 = ConvertText(bytes, CodePage(charset), "UTF-32LE");
  // Exactly one UTF-32 unit must come out; bytes that decode to no character or to several are
  // rejected.
  if (!utf32 || utf32->size() != 4) return std::nullopt;
  uint32_t value;
  std::memcpy(&value, utf32->data(), 4);
  return static_cast<char32_t>(value);
}

int RoundedPixels(FT_Pos value) {
  // FreeType positions are 26.6 fixed point, and adding 32 rounds to the nearest pixel: (640 + 32)
  // >> 6 = 10, and (672 + 32) >> 6 = 11.
  return static_cast<int>((value + 32) >> 6);
}

// Windows-style synthetic bold: the outline is widened by 1/24 em, at least one pixel, and the
// pen moves on by as much; heights stay.
void Embolden(FT_GlyphSlot slot, int em_pixels) {
  // At 16 pixels the strength is 16 * 64 / 24 = 42 units, below the 64-unit floor, so one pixel is
  // added. At 48 pixels it is 128 units, two pixels.
  FT_Pos strength = std::max<FT_Pos>(64, FT_Pos{em_pixels} * 64 / 24);
  FT_Outline_EmboldenXY(&slot->outline, strength, 0);
  slot->advance.x += strength;
}

}  // namespace

std::optional<GlyphImage> RasterizeChar(const FontRequest& font, uint32_t code) {
  Face* face = FaceAtSize(font.name, font.em_pixels, font.charset);
  if (!face) return std::nullopt;
  std::optional<char32_t> character = DecodeChar(code, font.charset);
  if (!character) return std::nullopt;
  FT_UInt index = FT_Get_Char_Index(face->face, *character);
  if (FT_Load_Glyph(face->face, index, FT_LOAD_NO_BITMAP) != 0) return std::nullopt;
  FT_GlyphSlot slot = face->face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return std::nullopt;
  if (font.bold) Embolden(slot, face->em_pixels);
  GlyphImage image{nullptr, 0, 0, 0, 0, 0, RoundedPixels(slot->advance.x)};
  // Index 0, a character the face lacks, and an empty outline both return only the advance, with
  // null coverage.
  if (index == 0 || slot->outline.n_points == 0) return image;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return std::nullopt;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pitch <= 0) return image;
  // coverage points into the face's glyph slot. It stays valid only until the next glyph is loaded
  // on that face.
  image.coverage = bitmap.buffer;
  image.width = static_cast<int>(bitmap.width);
  image.height = static_cast<int>(bitmap.rows);
  image.pitch = bitmap.pitch;
  image.left = slot->bitmap_left;
  image.top = slot->bitmap_top;
  return image;
}

std::optional<FaceMetrics> GetFaceMetrics(std::string_view name, int em_pixels) {
  Face* face = FaceAtSize(name, em_pixels);
  if (!face) return std::nullopt;
  // Windows measures TrueType fonts by their OS/2 "win" extents.
  auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face->face, FT_SFNT_OS2));
  FT_UShort units = face->face->units_per_EM;
  // Scales the win extents from font units: usWinAscent 1802 at 2048 units and 16 pixels gives
  // (28832 + 1024) / 2048 = 14.
  if (os2 && os2->version != 0xFFFF && units != 0) {
    int64_t em = face->em_pixels;
    return FaceMetrics{static_cast<int>((os2->usWinAscent * em + units / 2) / units),
                       static_cast<int>((os2->usWinDescent * em + units / 2) / units)};
  }
  const FT_Size_Metrics& metrics = face->face->size->metrics;
  return FaceMetrics{RoundedPixels(metrics.ascender), RoundedPixels(-metrics.descender)};
}
