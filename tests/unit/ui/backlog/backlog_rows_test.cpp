/*
 * Checks the pure functions behind the backlog's rows. BacklogRowWidth turns a canvas width and
 * character pitch into a row's width in bytes. BuildBacklogRows splits pages into rows of that
 * many Shift-JIS bytes, with speaker rows and blank rows. ParseSpeakerRow reads a speaker row
 * back. Cases are written in UTF-8 and converted with Sjis, so widths count Shift-JIS bytes: one
 * for ASCII and half-width kana, two for the other characters used.
 */
#include "ui/backlog/backlog_rows.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/sjis.h"

namespace {

TEST(BacklogRowWidthTest, TwoBytesACharacterLessOneCharacterAndNeverBelowTwo) {
  // At two bytes each, 24 characters make 48. Likewise 100 / 24 is 4, less one is 3, so 6.
  EXPECT_EQ(BacklogRowWidth(600, 24), 48);  // 25 characters less one
  EXPECT_EQ(BacklogRowWidth(100, 24), 6);
  EXPECT_EQ(BacklogRowWidth(600, 0), 2) << "a pitch of 0 would divide by zero";
  EXPECT_EQ(BacklogRowWidth(600, -3), 2);
  EXPECT_EQ(BacklogRowWidth(30, 24), 2) << "a row of 0 bytes would never advance";
  EXPECT_EQ(BacklogRowWidth(0, 24), 2);
}

struct RowsCase {
  const char* name;
  std::vector<BacklogPage> pages;  // UTF-8, converted to Shift-JIS
  int width;
  int blank_rows;
  std::vector<std::string> rows;  // UTF-8
};

// Names each parameter case in the test output.
void PrintTo(const RowsCase& rows_case, std::ostream* out) {
  *out << rows_case.name;
}

class BacklogRowsTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(BacklogRowsTest, RowsOfThePages) {
  const RowsCase& c = GetParam();
  std::vector<BacklogPage> pages;
  for (const BacklogPage& page : c.pages) {
    // Only the text and speaker are converted; the background and characters pass unchanged.
    pages.push_back({Sjis(page.text), page.background, Sjis(page.speaker), page.characters});
  }
  std::vector<std::string> expected;
  for (const std::string& row : c.rows) expected.push_back(Sjis(row));
  EXPECT_EQ(BuildBacklogRows(pages, c.width, c.blank_rows), expected);
}

// Examples at width 4: "aあいうえ" first takes a (1 byte) and あ (2), since い would make 5. The row
// after "abcd" starts at the line feed, which ends it empty. A width of 1 still takes each
// two-byte character whole.
INSTANTIATE_TEST_SUITE_P(
    Rows, BacklogRowsTest,
    ::testing::Values(
        RowsCase{"ASpeakerAndItsVoicesMakeASpeakerRow",
                 {{"あいう", "BG", "ミカ,v1,v2", ""}},
                 8,
                 0,
                 {">ミカ,v1,v2", "あいう"}},
        RowsCase{
            "VoicesWithoutASpeakerStillMakeOne", {{"あ", "", ",v1", ""}}, 8, 0, {">,v1", "あ"}},
        RowsCase{"NoSpeakerAndNoVoicesNoSpeakerRow", {{"あ", "", ",", ""}}, 8, 0, {"あ"}},
        RowsCase{"BlankRowsBeforeEachPage",
                 {{"あ", "", ",", ""}, {"い", "", "ユウ,", ""}},
                 8,
                 2,
                 {"", "", "あ", "", "", ">ユウ,", "い"}},
        RowsCase{
            "LongTextWrapsAtTheWidth", {{"abcdefghij", "", ",", ""}}, 4, 0, {"abcd", "efgh", "ij"}},
        RowsCase{
            "ARowNeverEndsInALeadByte", {{"aあいうえ", "", ",", ""}}, 4, 0, {"aあ", "いう", "え"}},
        // "ｱ" is 0xB1, no lead byte; "ア" (0x83 0x41) has a trail byte that is no lead byte, and
        // "ヂ" (0x83 0x61) neither; "ロ" (0x83 0x8D) has a trail byte with a lead-byte value.
        RowsCase{"ATrailByteWithALeadByteValueDoesNotSplitACharacter",
                 {{"aロロロ", "", ",", ""}},
                 4,
                 0,
                 {"aロ", "ロロ"}},
        RowsCase{"ALineFeedEndsTheRowAndStartsTheNext",
                 {{"ab\ncdefgh", "", ",", ""}},
                 4,
                 0,
                 {"ab", "cdef", "gh"}},
        RowsCase{"ALineFeedStartingARowGivesABlankRow",
                 {{"abcd\nef", "", ",", ""}},
                 4,
                 0,
                 {"abcd", "", "ef"}},
        RowsCase{"AWidthOfOneStillTakesAWholeCharacter",
                 {{"あいa", "", ",", ""}},
                 1,
                 0,
                 {"あ", "い", "a"}},
        RowsCase{"ANegativeBlankCountAddsNone", {{"a", "", ",", ""}}, 4, -3, {"a"}}));

TEST(SpeakerRowTest, NameAndEveryVoice) {
  // The leading > is dropped and the name runs to the first comma. Each comma after it starts a
  // voice, empty ones included, so ">A," gives one empty voice and ">A" none.
  SpeakerRow row = ParseSpeakerRow(">A,v1,,v3");
  EXPECT_EQ(row.name, "A");
  EXPECT_EQ(row.voices, (std::vector<std::string_view>{"v1", "", "v3"}));
  row = ParseSpeakerRow(">A,");
  EXPECT_EQ(row.voices, std::vector<std::string_view>{""});
  row = ParseSpeakerRow(">A");
  EXPECT_EQ(row.name, "A");
  EXPECT_TRUE(row.voices.empty());
}

}  // namespace
