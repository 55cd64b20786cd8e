/*
 * Checks LookUpFontFile, which turns a Shift-JIS face name into an installed family and the path
 * of its file. Logical Windows faces map to a Japanese gothic or mincho family. An installed
 * family is found under any of its names, in any case. Unknown, empty or malformed names still get
 * a Japanese family. With the GB2312 charset the chosen face must draw simplified Chinese, which
 * is checked character by character through RasterizeChar.
 */
#include "platform/text/font_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/sjis.h"
#include "platform/text/glyph_raster.h"

namespace {

// Any one family of the set satisfies the style, so the test does not depend on which of them is
// installed.
const std::set<std::string> kGothics = {"IPAGothic", "IPAexGothic", "Noto Sans CJK JP"};
const std::set<std::string> kMinchos = {"IPAMincho", "IPAexMincho", "Noto Serif CJK JP"};
// Every Japanese family the setup script installs, and the Noto alternatives.
const std::set<std::string> kJapanese = {"IPAGothic",        "IPAPGothic",       "IPAexGothic",
                                         "IPAMincho",        "IPAPMincho",       "IPAexMincho",
                                         "Noto Sans CJK JP", "Noto Serif CJK JP"};

}  // namespace

TEST(FontLookup, LogicalWindowsFacesMapToInstalledJapaneseFonts) {
  struct Case {
    const char* name;
    std::set<std::string> families;
  };
  for (const Case& c :
       {Case{"ＭＳ ゴシック", kGothics}, Case{"ＭＳ 明朝", kMinchos}, Case{"メイリオ", kGothics}}) {
    std::optional<FontFile> file = LookUpFontFile(Sjis(c.name));
    ASSERT_TRUE(file.has_value()) << c.name;
    EXPECT_TRUE(c.families.count(file->family)) << c.name << " -> " << file->family;
    EXPECT_TRUE(std::filesystem::is_regular_file(file->path)) << file->path;
  }
}

TEST(FontLookup, InstalledFamiliesResolveToThemselvesInAnyOfTheirNames) {
  for (const char* name : {"IPAMincho", "IPA明朝", "ipamincho"}) {
    std::optional<FontFile> file = LookUpFontFile(Sjis(name));
    ASSERT_TRUE(file.has_value()) << name;
    EXPECT_EQ(file->family, "IPAMincho") << name;
  }
}

TEST(FontLookup, UnknownOrUnreadableNamesStillGetAJapaneseFont) {
  for (std::string name :
       {Sjis("ＨＧ創英角ゴシック"), std::string("Tahoma"), std::string(), std::string("\x81")}) {
    std::optional<FontFile> file = LookUpFontFile(name);
    ASSERT_TRUE(file.has_value()) << name;
    EXPECT_TRUE(kJapanese.count(file->family)) << name << " -> " << file->family;
  }
}

// The window menu's and the dialogs' GBK texts are drawn in a face that has their characters,
// whether the player's face is a logical one or an installed Japanese family without them.
TEST(FontLookup, SimplifiedChineseTextGetsAFaceThatDrawsIt) {
  for (const char* face : {"ＭＳ ゴシック", "IPAゴシック", "IPA明朝"}) {
    std::optional<FontFile> file = LookUpFontFile(Sjis(face), FontCharset::kGb2312);
    ASSERT_TRUE(file.has_value()) << face;
    std::string text = Gbk("结束游戏载入设定返回标题");
    // Every character of the GBK text is two bytes, packed as first << 8 | second.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
      uint32_t code = static_cast<uint8_t>(text[i]) << 8 | static_cast<uint8_t>(text[i + 1]);
      std::optional<GlyphImage> glyph =
          RasterizeChar({Sjis(face), 16, false, FontCharset::kGb2312}, code);
      ASSERT_TRUE(glyph.has_value()) << face << " " << std::hex << code;
      // A non-null coverage is taken as the face having drawn the character.
      EXPECT_NE(glyph->coverage, nullptr)
          << face << " " << std::hex << code << " in " << file->family;
    }
  }
}
