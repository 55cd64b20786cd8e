/*
 * Tests the slot file layout. They check the file size set by the thumbnail and the 32,768-byte
 * string block: a 16-bit little-endian backlog count, then NUL-terminated head strings, then the
 * backlog. They also cover page-text and backlog trimming, the character-placement row, rejection
 * of damaged input, bounded string read and write, and the offsets of the variable blocks. The
 * helpers build inputs whose contents can be checked by position. Numbered gives every head string
 * a distinct "sN" in the order the block stores them, and Page gives every backlog field a tagged
 * value.
 */
#include "ui/save/slot_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "script/variables.h"
#include "ui/save/character_placements.h"

namespace {

// The block's NUL-terminated strings from offset 2, read the plain way.
std::vector<std::string> SplitStrings(const std::vector<uint8_t>& block) {
  std::vector<std::string> strings;
  std::string current;
  // Starts past the two count bytes; trailing bytes without a closing NUL form no string.
  for (size_t i = 2; i < block.size(); ++i) {
    if (block[i] == 0) {
      strings.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(block[i]);
    }
  }
  return strings;
}

int16_t Count(const std::vector<uint8_t>& block) {
  // Signed little-endian: bytes 0xFF, 0xFF read as -1, and bytes 44, 1 read as 300.
  return static_cast<int16_t>(block[0] | block[1] << 8);
}

SavedStrings Numbered() {
  SavedStrings s;
  int n = 0;
  // The assignment order below must follow the block's order, because the tests expect "s0" to
  // "s108" at positions 0 to 108.
  auto next = [&n] { return "s" + std::to_string(n++); };
  s.description = next();
  s.script = next();
  for (auto& x : s.callers) x = next();
  s.background = next();
  s.overlay = next();
  s.mask = next();
  for (auto& x : s.characters) x = next();
  s.speaker = next();
  s.last_voice = next();
  s.thumbnail_name = next();
  s.page_text = next();
  for (auto& x : s.config_texts) x = next();
  s.loop_sound = next();
  for (auto& x : s.objects) x = next();
  s.face = next();
  s.custom_window = next();
  s.backlog_speaker = next();
  s.backlog_voices = next();
  s.movie_background = next();
  s.background_voice = next();
  for (auto& x : s.manpu) x = next();
  return s;
}

BacklogPage Page(int i) {
  std::string n = std::to_string(i);
  return {"text" + n, "bg" + n, "speaker" + n, "chars" + n};
}

TEST(SlotFileFormat, SizeIsFixedByTheThumbnail) {
  // 100,018 bytes with no thumbnail, plus 4 bytes per pixel: 160 by 90 adds 57,600. A negative
  // width counts as no thumbnail.
  EXPECT_EQ(SlotFileSize(0, 0), 100018u);
  EXPECT_EQ(SlotFileSize(160, 90), 100018u + 160 * 90 * 4);
  EXPECT_EQ(SlotFileSize(-3, 90), 100018u);
}

// With no placements, the 109 head strings are followed by five copies of the page text at
// positions 109 to 113, with the backlog from 114.
TEST(SlotFileFormat, HeadStringsStandInTheirOrderWithThePageTextCopies) {
  SavedStrings s = Numbered();
  s.backlog = {Page(1), Page(2)};  // oldest first
  std::vector<uint8_t> block = EncodeStringBlock(s);
  ASSERT_EQ(block.size(), 32768u);
  std::vector<std::string> strings = SplitStrings(block);
  ASSERT_GE(strings.size(), 122u);
  for (int i = 0; i < 109; ++i) EXPECT_EQ(strings[static_cast<size_t>(i)], "s" + std::to_string(i));
  for (int i = 109; i < 114; ++i) EXPECT_EQ(strings[static_cast<size_t>(i)], s.page_text);
  // The count is the number of pages; each page takes four strings.
  EXPECT_EQ(Count(block), 2);
  // Newest first, each as characters, background, speaker line, text.
  const std::vector<std::string> backlog(strings.begin() + 114, strings.begin() + 122);
  EXPECT_EQ(backlog, (std::vector<std::string>{"chars2", "bg2", "speaker2", "text2", "chars1",
                                               "bg1", "speaker1", "text1"}));
}

TEST(SlotFileFormat, StringsRoundTrip) {
  SavedStrings s = Numbered();
  s.page_text = "line one\nline two";
  s.backlog = {Page(1), Page(2), Page(3)};
  std::string reason;
  std::optional<SavedStrings> back = DecodeStringBlock(EncodeStringBlock(s), reason);
  ASSERT_TRUE(back) << reason;
  EXPECT_EQ(back->description, s.description);
  EXPECT_EQ(back->callers, s.callers);
  EXPECT_EQ(back->characters, s.characters);
  EXPECT_EQ(back->page_text, s.page_text);
  EXPECT_EQ(back->config_texts, s.config_texts);
  EXPECT_EQ(back->objects, s.objects);
  EXPECT_EQ(back->manpu, s.manpu);
  EXPECT_EQ(back->background_voice, s.background_voice);
  ASSERT_EQ(back->backlog.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back->backlog[i].text, s.backlog[i].text);
    EXPECT_EQ(back->backlog[i].characters, s.backlog[i].characters);
  }
}

// Three hundred pages, each with a text of more than 150 bytes, cannot all fit, so the count must
// fall strictly between 0 and 300.
TEST(SlotFileFormat, BacklogTooLongKeepsTheNewestEntriesThatEndInsideTheBlock) {
  SavedStrings s = Numbered();
  for (int i = 0; i < 300; ++i) {
    BacklogPage page = Page(i);
    page.text = std::string(150, 'a') + std::to_string(i);
    s.backlog.push_back(page);
  }
  std::vector<uint8_t> block = EncodeStringBlock(s);
  std::vector<std::string> strings = SplitStrings(block);
  const int count = Count(block);
  ASSERT_GT(count, 0);
  ASSERT_LT(count, 300);
  // The counted entries end below 32,768; the next one did not fit.
  size_t end = 2;
  // The end is found by summing each string plus its NUL over the 114 head strings and four
  // strings per counted page.
  for (size_t i = 0; i < 114 + 4 * static_cast<size_t>(count); ++i) end += strings[i].size() + 1;
  EXPECT_LT(end, 32768u);
  size_t next_end = end;
  // Adding 155 bytes for each of the next page's four strings must reach the block's end.
  for (size_t i = 0; i < 4; ++i) next_end += 150 + 4 + 1;
  EXPECT_GE(next_end, 32768u);

  std::string reason;
  std::optional<SavedStrings> back = DecodeStringBlock(block, reason);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->backlog.size(), static_cast<size_t>(count));
  EXPECT_EQ(back->backlog.back().text, s.backlog.back().text);
  // The pages kept are the newest: the first decoded page is page 300 - count, and the last is
  // page 299.
  EXPECT_EQ(back->backlog.front().text, s.backlog[static_cast<size_t>(300 - count)].text);
}

TEST(SlotFileFormat, OverlongPageTextIsCutBetweenCharacters) {
  SavedStrings s = Numbered();
  s.page_text.clear();
  // Twenty thousand two-byte characters make 40,000 bytes, more than the whole block.
  for (int i = 0; i < 20000; ++i) s.page_text += Sjis("あ");
  std::vector<uint8_t> block = EncodeStringBlock(s);
  std::string reason;
  std::optional<SavedStrings> back = DecodeStringBlock(block, reason);
  ASSERT_TRUE(back) << reason;
  EXPECT_GT(back->page_text.size(), 4000u);
  // An even length shows that no two-byte character was split. The compare shows that the text was
  // cut at its end.
  EXPECT_EQ(back->page_text.size() % 2, 0u);
  EXPECT_EQ(s.page_text.compare(0, back->page_text.size(), back->page_text), 0);
  // The strings after the page text still decode intact.
  EXPECT_EQ(back->manpu, s.manpu);
}

TEST(SlotFileFormat, PlacementsTakeTheFirstReservedRowAndRoundTrip) {
  SavedStrings s = Numbered();
  s.placements.emplace();
  (*s.placements)[0] = {-12, 34, INT32_MIN, INT32_MAX, 128, 150};
  (*s.placements)[39].left_x = 5;
  std::vector<uint8_t> block = EncodeStringBlock(s);
  std::vector<std::string> strings = SplitStrings(block);
  // The placement row takes position 109, the first of the five page-text copies, so only four
  // copies follow.
  EXPECT_EQ(strings[109], PlacementText(*s.placements));
  for (int i = 110; i < 114; ++i) EXPECT_EQ(strings[static_cast<size_t>(i)], s.page_text);
  std::string reason;
  std::optional<SavedStrings> back = DecodeStringBlock(block, reason);
  ASSERT_TRUE(back) << reason;
  ASSERT_TRUE(back->placements);
  EXPECT_EQ((*back->placements)[0].centre_x, INT32_MIN);
  EXPECT_EQ((*back->placements)[0].centre_y, INT32_MAX);
  EXPECT_EQ((*back->placements)[0].alpha, 128);
  EXPECT_EQ((*back->placements)[39].left_x, 5);
  // Entry 1 was left at its defaults and reads back alpha 255.
  EXPECT_EQ((*back->placements)[1].alpha, 255);
}

TEST(SlotFileFormat, PlacementTextIsReadOnlyWhole) {
  CharacterPlacements placements{};
  placements[2].scale = -7;
  const std::string text = PlacementText(placements);
  ASSERT_TRUE(ParsePlacementText(text));
  EXPECT_EQ(ParsePlacementText(text)->at(2).scale, -7);
  // The text is split into its start up to the first ':' and the numbers between that and its
  // final end mark.
  const std::string start = text.substr(0, text.find(':') + 1);
  const std::string numbers = text.substr(start.size(), text.size() - start.size() - 1);
  for (const std::string& bad : {
           text.substr(0, text.size() - 1),                    // cut before its end mark
           text.substr(1),                                     // no start mark
           start + numbers + ",0\x01",                         // 241 numbers
           start + numbers.substr(2) + "\x01",                 // 239 numbers
           start + "2147483648" + numbers.substr(1) + "\x01",  // past 32 bits
           start + " " + numbers + "\x01",
           start + "+" + numbers + "\x01",
           start + numbers + ",\x01",
           std::string("one\ntwo"),
       }) {
    // Each malformed row is refused rather than read in part.
    EXPECT_FALSE(ParsePlacementText(bad)) << bad;
  }
}

TEST(SlotFileFormat, OverlongPageTextLeavesThePlacementRowWhole) {
  SavedStrings s = Numbered();
  // Long character names and page text crowd the block, and all-INT32_MIN placements make the
  // placement row as long as possible.
  for (auto& name : s.characters) name = std::string(500, 'c');
  s.page_text = std::string(20000, 'p');
  s.placements.emplace();
  for (CharacterPlacement& p : *s.placements)
    p = {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
  std::vector<uint8_t> block = EncodeStringBlock(s);
  std::vector<std::string> strings = SplitStrings(block);
  std::string reason;
  std::optional<SavedStrings> back = DecodeStringBlock(block, reason);
  ASSERT_TRUE(back) << reason;
  EXPECT_GT(back->page_text.size(), 1000u);
  EXPECT_EQ(strings[109], PlacementText(*s.placements));
  // The page-text copies are cut to fit, while the placement row before them stays whole.
  for (int i = 110; i < 114; ++i) EXPECT_EQ(strings[static_cast<size_t>(i)], back->page_text);
  ASSERT_TRUE(back->placements);
  EXPECT_EQ((*back->placements)[39].scale, INT32_MIN);
}

TEST(SlotFileFormat, DamagedStringBlocksAreRefusedOrReadOnlyAsFarAsWhole) {
  std::string reason;
  std::vector<uint8_t> no_nul(32768, 'A');
  no_nul[0] = no_nul[1] = 0;
  EXPECT_FALSE(DecodeStringBlock(no_nul, reason));
  // Every byte after the count is 'A', so no head string ends.
  EXPECT_EQ(reason, "a head string has no end");

  SavedStrings s = Numbered();
  s.backlog = {Page(1), Page(2)};
  std::vector<uint8_t> block = EncodeStringBlock(s);
  block[0] = 0xFF;
  block[1] = 0xFF;  // -1
  // A negative count is refused.
  EXPECT_FALSE(DecodeStringBlock(block, reason));

  block[0] = 0xFF;
  block[1] = 0x7F;  // 32767, past the backlog's 300 pages
  EXPECT_FALSE(DecodeStringBlock(block, reason));

  block[0] = 44;
  // A count of 300 is taken: the two stored pages become the newest two, and the remaining pages
  // read as empty strings from the block's zero bytes.
  block[1] = 1;  // 300: the two entries there, then empty ones from the zeroed rest
  std::optional<SavedStrings> back = DecodeStringBlock(block, reason);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->backlog.size(), 300u);
  EXPECT_EQ(back->backlog[299].text, "text2");
  EXPECT_EQ(back->backlog[298].text, "text1");
  EXPECT_EQ(back->backlog[0].text, "");
}

TEST(SlotFileFormat, SaveStringsNeverPassTheBlock) {
  std::vector<uint8_t> block(8, 0xAA);
  // The return value is the bytes written, NUL included. With 4 bytes left, "abcdef" becomes "abc"
  // followed by a NUL.
  EXPECT_EQ(WriteSaveString("abc", block, 0), 4u);
  EXPECT_EQ(WriteSaveString("abcdef", block, 4), 4u);  // cut: "abc" and the NUL on the last byte
  EXPECT_EQ(block[7], 0);
  // At the block's end nothing is written and 0 is returned.
  EXPECT_EQ(WriteSaveString("x", block, 8), 0u);
  size_t position = 0;
  EXPECT_EQ(ReadSaveString(block, position), "abc");
  EXPECT_EQ(position, 4u);
  EXPECT_EQ(ReadSaveString(block, position), "abc");
  // With no bytes left to read, no string is returned and the position stays at the block's end.
  EXPECT_FALSE(ReadSaveString(block, position));
  EXPECT_EQ(position, 8u);
}

TEST(SlotFileFormat, VariableBlocksStandAtTheirOffsetsAndRoundTrip) {
  // The values sit at the first and last index of each array, to check each block's start, end and
  // width.
  gVarV[0] = -2;
  gVarV[9999] = 3;
  gVarB[0] = 4;
  gVarB[29999] = 5;
  gGameFlags[1249] = 0x80;
  gVarD[0] = -6;
  gVarR[999] = 7;
  gVarL[9][99] = -8;
  gSystemVariables[0] = 9;
  gSystemVariables[499] = 10;
  gSystemVariables[999] = 11;
  std::vector<uint8_t> bytes = EncodeVariables();
  ASSERT_EQ(bytes.size(), kVariableBlocksSize);
  auto i32 = [&](size_t at) {
    // The top byte is widened to uint32_t so that shifting it by 24 cannot overflow int.
    return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                uint32_t{bytes[at + 3]} << 24);
  };
  auto i16 = [&](size_t at) { return static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8); };
  EXPECT_EQ(i16(0), -2);
  EXPECT_EQ(i16(19998), 3);
  EXPECT_EQ(bytes[20000], 4);
  EXPECT_EQ(bytes[49999], 5);
  EXPECT_EQ(bytes[51249], 0x80);
  EXPECT_EQ(i32(51250), -6);
  // R holds 32-bit entries starting at 55,250.
  EXPECT_EQ(i32(55250 + 4 * 999), 7);
  // L is read as 16-bit entries: gVarL[9][99] is flat entry 999, so each of the ten rows holds
  // 100.
  EXPECT_EQ(i16(59250 + 2 * 999), -8);
  EXPECT_EQ(i32(61250), 9);  // the L block's copy of S0..S499
  EXPECT_EQ(i32(61250 + 4 * 499), 10);
  EXPECT_EQ(i32(63250 + 4 * 999), 11);

  // Changing the L block's copy of S0 doesn't change the decoded S values, which come from the
  // block at 63,250.
  bytes[61250] = 99;  // only the S block counts
  SavedVariables saved = DecodeVariables(std::span<const uint8_t, kVariableBlocksSize>(bytes));
  EXPECT_EQ(saved.v[0], -2);
  EXPECT_EQ(saved.b[29999], 5);
  EXPECT_EQ(saved.f[1249], 0x80);
  EXPECT_EQ(saved.d[0], -6);
  EXPECT_EQ(saved.r[999], 7);
  EXPECT_EQ(saved.l[999], -8);
  EXPECT_EQ(saved.s[0], 9);
  EXPECT_EQ(saved.s[999], 11);
}

}  // namespace
