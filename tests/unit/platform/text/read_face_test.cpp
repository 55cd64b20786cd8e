#include "platform/text/read_face.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "platform/text/font_lookup.h"
#include "platform/text/glyph_raster.h"
#include "platform/text/menu_font.h"

namespace {

// Lines of /proc/self/maps that map a file whose name ends as a font file's does.
std::vector<std::string> MappedFontFiles() {
  std::vector<std::string> mapped;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    for (const char* ending : {".ttf", ".ttc", ".otf", ".otc"}) {
      if (line.ends_with(ending)) mapped.push_back(line);
    }
  }
  return mapped;
}

}  // namespace

// The message text's faces and the window menu's draw their characters from the file without a
// mapping of it, so that a face drawn whole holds no more memory than the glyph being drawn.
TEST(ReadFace, FacesDrawWithoutTheirFilesMapped) {
  std::optional<FontFile> mincho = LookUpFontFile(Sjis("ＭＳ 明朝"));
  ASSERT_TRUE(mincho.has_value());
  int inked = 0;
  for (uint32_t lead = 0x88; lead <= 0x89; ++lead) {
    for (uint32_t trail = 0x40; trail <= 0xFC; ++trail) {
      std::optional<GlyphImage> glyph =
          RasterizeChar({Sjis("ＭＳ 明朝"), 20, false, FontCharset::kShiftJis}, lead << 8 | trail);
      if (glyph && glyph->coverage) ++inked;
    }
  }
  EXPECT_GT(inked, 200);
  MenuFont menu(14);
  ASSERT_TRUE(menu.Loaded());
  EXPECT_GT(menu.Render("保存 设定").width, 0);
  EXPECT_EQ(MappedFontFiles(), std::vector<std::string>{});
}

TEST(ReadFace, AMissingOrEmptyFileOpensNoFace) {
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  EXPECT_NE(OpenFaceReadingFile(library, "/nonexistent/font.ttf", 0, &face), 0);
  EXPECT_NE(OpenFaceReadingFile(library, "/dev/null", 0, &face), 0);
  EXPECT_NE(OpenFaceReadingFile(library, "/proc/self/exe", 0, &face), 0) << "not a font";
  FT_Done_FreeType(library);
}
