/*
 * Checks SelectJapaneseFaces, which keeps the names offered in the font picker, in input order.
 * The cases fix the rule: the charset is Shift-JIS, the name does not start with '@', and walking
 * the name character by character finds a double-byte lead byte somewhere from the second byte to
 * the last but one. The second test reads the installed families through GetScreenFonts. Each one
 * appears once under its Japanese name, with its charset, sorted by name.
 */
#include "platform/font_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/sjis.h"

TEST(FontList, PickerFacesAreJapaneseNamedJapaneseFonts) {
  struct Case {
    std::string name;
    FontCharset charset;
    bool offered;
  };
  const Case cases[] = {
      {Sjis("ＭＳ ゴシック"), FontCharset::kShiftJis, true},
      {Sjis("IPAゴシック"), FontCharset::kShiftJis, true},
      {Sjis("@ＭＳ ゴシック"), FontCharset::kShiftJis, false},  // vertical variant
      {"IPAGothic", FontCharset::kShiftJis, false},             // no double-byte character
      {Sjis("ＭＳ ゴシック"), FontCharset::kGb2312, false},
      {Sjis("ＭＳ ゴシック"), FontCharset::kAnsi, false},
      // A lead byte counts from the second to the last but one byte.
      {Sjis("ゴa"), FontCharset::kShiftJis, false},
      {Sjis("aゴ"), FontCharset::kShiftJis, true},
      {Sjis("abゴ"), FontCharset::kShiftJis, true},
      {"ab\x83", FontCharset::kShiftJis, false},
      // Characters are walked: the trail byte 81 of "メ" (83 81) starts no character.
      {Sjis("メa"), FontCharset::kShiftJis, false},
      {Sjis("aメa"), FontCharset::kShiftJis, true},
      {Sjis("IPA明朝"), FontCharset::kShiftJis, true},
      {Sjis("ゴ"), FontCharset::kShiftJis, false},
      {"a", FontCharset::kShiftJis, false},
      {"", FontCharset::kShiftJis, false},
  };
  // Expected names are gathered in case order, so the result must keep the input order.
  std::vector<ScreenFont> fonts;
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    fonts.push_back(ScreenFont{c.name, c.charset});
    if (c.offered) expected.push_back(c.name);
  }
  EXPECT_EQ(SelectJapaneseFaces(fonts), expected);
}

TEST(FontList, InstalledFamiliesAreListedOnceByTheirJapaneseNames) {
  std::vector<ScreenFont> fonts = GetScreenFonts();
  auto find = [&](const std::string& name) {
    return std::find_if(fonts.begin(), fonts.end(),
                        [&](const ScreenFont& font) { return font.name == name; });
  };
  // Each installed IPA family is listed under its Japanese name with the Shift-JIS charset, and
  // not under its Latin name.
  for (const char* name : {"IPAゴシック", "IPA明朝", "IPAexゴシック"}) {
    auto font = find(Sjis(name));
    ASSERT_NE(font, fonts.end()) << name;
    EXPECT_EQ(font->charset, FontCharset::kShiftJis) << name;
  }
  EXPECT_EQ(find("IPAGothic"), fonts.end());
  // fontconfig itself depends on the DejaVu fonts, which cover no East Asian script.
  auto dejavu = find("DejaVu Sans");
  ASSERT_NE(dejavu, fonts.end());
  EXPECT_EQ(dejavu->charset, FontCharset::kAnsi);
  // Names are sorted by byte order, and no name appears twice.
  EXPECT_TRUE(std::is_sorted(fonts.begin(), fonts.end(),
                             [](const auto& a, const auto& b) { return a.name < b.name; }));
  EXPECT_TRUE(std::adjacent_find(fonts.begin(), fonts.end(), [](const auto& a, const auto& b) {
                return a.name == b.name;
              }) == fonts.end());

  std::vector<std::string> faces = SelectJapaneseFaces(fonts);
  EXPECT_NE(std::find(faces.begin(), faces.end(), Sjis("IPA明朝")), faces.end());
  // A face with the ANSI charset is never offered.
  EXPECT_EQ(std::find(faces.begin(), faces.end(), "DejaVu Sans"), faces.end());
}
