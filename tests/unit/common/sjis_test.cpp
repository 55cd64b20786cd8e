#include "common/sjis.h"

#include <gtest/gtest.h>

TEST(Sjis, LiteralsConvertFromUtf8) {
  EXPECT_EQ(Sjis("ソ"), "\x83\x5C");
  EXPECT_EQ(Sjis("表"), "\x95\x5C");
  EXPECT_EQ(Sjis("ツ"), "\x83\x63");
  EXPECT_EQ(Sjis("a\\b"), "a\\b");
  EXPECT_EQ(SjisToUtf8("\x83\x5C\x95\x5C"), "ソ表");
  EXPECT_EQ(GbkToUtf8(Gbk("保存")), "保存");
  EXPECT_FALSE(SjisToUtf8("\x83").has_value());
}

TEST(Sjis, LeadBytesFollowCodePage932) {
  struct Case {
    uint8_t byte;
    bool lead;
  };
  for (Case c : {Case{0x80, false},
                 {0x81, true},
                 {0x9F, true},
                 {0xA0, false},
                 {0xDF, false},
                 {0xE0, true},
                 {0xFC, true},
                 {0xFD, false},
                 {0x5C, false}}) {
    EXPECT_EQ(IsLeadByte(c.byte), c.lead) << int{c.byte};
  }
}

TEST(Sjis, UpperCasingNeverChangesTrailBytes) {
  EXPECT_EQ(ToUpperAscii(Sjis("ツabcソz")), Sjis("ツABCソZ"));
  EXPECT_EQ(ToUpperAscii("\x83\x63"), "\x83\x63");
  // A lone lead byte at the end is one character; nothing follows it to protect.
  EXPECT_EQ(ToUpperAscii("ab\x83"), "AB\x83");
}

TEST(Sjis, SearchSkipsTrailBytes) {
  const std::string text = Sjis("ソ表\\x");  // 83 5C 95 5C 5C 78
  EXPECT_EQ(FindAsciiByte(text, '\\'), 4u);
  EXPECT_EQ(FindLastAsciiByte(text, '\\'), 4u);
  EXPECT_EQ(FindAsciiByte(text, '\\', 5), std::string::npos);
  EXPECT_EQ(FindAsciiByte("\x83\x63"
                          "c",
                          'c'),
            2u);
  EXPECT_EQ(FindAsciiByte("ab\x83", '\x83'), 2u);
}

TEST(Sjis, TextIsFoundOnlyAtCharacterStarts) {
  // "ソ" is 83 5C and "表" 95 5C: the trail byte followed by "X" is no match for "\\X".
  EXPECT_EQ(FindText(Sjis("ソX表X\\X"), "\\X"), 6u);
  EXPECT_EQ(FindText(Sjis("ソX"), "\\X"), std::string::npos);
  // A double-byte needle: "\x5C\x83" inside "ソソ" (83 5C 83 5C) starts at a trail byte.
  EXPECT_EQ(FindText(Sjis("ソソ"), "\x5C\x83"), std::string::npos);
  EXPECT_EQ(FindText(Sjis("aソソ"), Sjis("ソ"), 2), 3u);
  EXPECT_EQ(FindText("door.MP3", ".MP3"), 4u);
  EXPECT_EQ(FindText("abc", ""), std::string::npos);
  EXPECT_EQ(FindText("ab", "abc"), std::string::npos);
}

TEST(Sjis, BackslashesBecomeSlashesOutsideCharacters) {
  EXPECT_EQ(BackslashesToSlashes(Sjis("zt_cv\\ソ\\a.ogg")), Sjis("zt_cv/ソ/a.ogg"));
  EXPECT_EQ(BackslashesToSlashes(Sjis("表\\")), Sjis("表/"));
}

TEST(Sjis, CharacterSteppingAndCodes) {
  const std::string text = Sjis("aソ") + "\x83";
  EXPECT_EQ(CharLength(text, 0), 1u);
  EXPECT_EQ(CharLength(text, 1), 2u);
  EXPECT_EQ(CharCode(text, 1), 0x835C);
  EXPECT_EQ(CharLength(text, 3), 1u);
  EXPECT_EQ(CharCode(text, 3), 0x83);
  EXPECT_EQ(CharLength(text, 4), 0u);
  EXPECT_EQ(CharText(0x835C), Sjis("ソ"));
  EXPECT_EQ(CharText('a'), "a");
}

// Converters are kept open between calls: each call still starts from the code page's first
// state, whatever the call before left behind.
TEST(Sjis, EveryConversionStartsAfreshWhateverTheLastOneLeft) {
  EXPECT_EQ(ConvertText("あ\xff", "UTF-8", "ISO-2022-JP"), std::nullopt);
  EXPECT_EQ(ConvertText("a", "UTF-8", "ISO-2022-JP"), "a");
  EXPECT_EQ(ConvertText("あ", "UTF-8", "ISO-2022-JP"), "\x1b$B$\"\x1b(B");
  EXPECT_EQ(ConvertText("a", "UTF-8", "ISO-2022-JP"), "a");
  EXPECT_EQ(ConvertText("a", "UTF-8", "NO-SUCH-CODE-PAGE"), std::nullopt);
}
