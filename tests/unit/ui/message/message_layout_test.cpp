/*
 * Checks the layout pass that turns script lines into glyph and event entries on a message page.
 * Each line goes through Lay, and the entry table is compared field by field through Entries().
 * Table rows cover wrapping, line-end stops, quote indent, escapes, font sizes, ruby, colour,
 * hiragana cache use, built-in events and malformed brackets. Separate tests cover the event slot
 * table, pause and speed values, click icon and auto-wait at line end, and deferral under an
 * overlay. The entry limits and RelayoutLinesInstant, which lays a saved page fully shown in one
 * colour, are covered too.
 */
#include "ui/message/message_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../message_page_fixture.h"
#include "common/routing.h"
#include "core/config/game_config.h"
#include "core/input/input_globals.h"
#include "platform/graph.h"
#include "ui/message/message_clear.h"
#include "ui/message/text_events.h"
#include "ui/message/text_tags.h"

namespace {

// Columns are half-width units: x = column x 24 / 2; line n (1-based) has y = (n - 1) x 30 + 12.
constexpr int X(int column) {
  return column * 12;
}
constexpr int Y(int line) {
  return (line - 1) * 30 + 12;
}

// One table row: whether quote indent is on, the lines laid in order, and every expected entry.
struct LayoutCase {
  const char* name;
  bool quote_indent;
  std::vector<const char*> lines;
  std::vector<EntryFields> entries;
};

void PrintTo(const LayoutCase& layout_case, std::ostream* out) {
  *out << layout_case.name;
}

class LayoutTableTest : public MessagePageTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTableTest, EveryEntryField) {
  gConfig[CfgQuoteIndent] = GetParam().quote_indent;
  for (const char* line : GetParam().lines) Lay(line);
  EXPECT_EQ(Entries(), GetParam().entries);
  // Only kind-0 entries own a picture. Hiragana share the cache and events have none, so their
  // graph handle must not resolve.
  for (int i = 0; i < gGlyphCount; ++i) {
    bool own_picture = gGlyphEntries.kind[i] == 0;
    EXPECT_EQ(GetGraphSize(gGlyphEntries.graph[i], nullptr, nullptr) == 0, own_picture) << i;
  }
}

// Places count full-width glyphs on one line, two columns apart from first_column: Row(0, 3, 2)
// gives x 0, 24 and 48 at y 42.
std::vector<EntryFields> Row(int first_column, int count, int line) {
  std::vector<EntryFields> row;
  for (int k = 0; k < count; ++k) row.push_back(Glyph(X(first_column + 2 * k), Y(line), line));
  return row;
}

template <typename... Parts>
std::vector<EntryFields> Join(const Parts&... parts) {
  std::vector<EntryFields> all;
  (all.insert(all.end(), parts.begin(), parts.end()), ...);
  return all;
}

// Ten full-width characters fill a line. A stop after them hangs at column 20 only when nothing
// follows. Otherwise it wraps and pulls its predecessor down, unless that predecessor is a stop in
// the last cell. With quote indent an opening bracket sits at column 0 and everything else at 2.
// Only backslash-n breaks; any other backslash is a half-width character. In a colour tag each
// digit is one channel's high nibble and missing channels stay 0xFF: F00 gives 0xF00000 and 0a
// gives 0x00A0FF.
INSTANTIATE_TEST_SUITE_P(
    Layout, LayoutTableTest,
    ::testing::Values(
        LayoutCase{"FinalStopHangsPastTheLine",
                   false,
                   {"アイウエオカキクケコ。"},
                   Join(Row(0, 10, 1), std::vector{Glyph(X(20), Y(1), 1)})},
        LayoutCase{"EleventhCharacterWraps",
                   false,
                   {"アイウエオカキクケコサ"},
                   Join(Row(0, 10, 1), std::vector{Glyph(X(0), Y(2), 2)})},
        LayoutCase{"StopMidLinePullsItsPredecessorDown",
                   false,
                   {"アイウエオカキクケコ。サ"},
                   Join(Row(0, 9, 1), Row(0, 3, 2))},
        LayoutCase{"StopInTheLastCellPullsNothing",
                   false,
                   {"アイウエオカキクケ。。サ"},
                   Join(Row(0, 10, 1), Row(0, 2, 2))},
        LayoutCase{"QuoteIndentOpenerAtColumnZeroWrapAndNextLineAtTwo",
                   true,
                   {"「アイウエオカキクケコサ", "シ"},
                   Join(Row(0, 10, 1), Row(2, 2, 2), Row(2, 1, 3))},
        LayoutCase{"QuoteIndentOtherFirstCharacterAtTwo", true, {"アイ"}, Row(2, 2, 1)},
        LayoutCase{"BreakEscape",
                   false,
                   {"ア\\nイ", "ウ"},
                   Join(Row(0, 1, 1), Row(0, 1, 2), Row(0, 1, 3))},
        LayoutCase{"BackslashBeforeOtherIsACharacter",
                   false,
                   {"ア\\xイ"},
                   {Glyph(X(0), Y(1), 1), Glyph(X(2), Y(1), 1), Glyph(X(3), Y(1), 1),
                    Glyph(X(4), Y(1), 1)}},
        LayoutCase{
            "LineEndingOnATagContinuesTheScreenLine", false, {"ア[S 0]", "イ"}, Row(0, 2, 1)},
        LayoutCase{"BigFontModes",
                   false,
                   {"[F 1]ア[F 2]イ[F 3]ウ[F 7]エ[F 0]オ"},
                   {Sized(0, 12 - 16, 40), Sized(X(3), 12 - 36, 48), Sized(X(7), 12 - 60, 72),
                    Glyph(X(15), Y(1), 1)}},
        LayoutCase{
            "RubyOverTheBaseText",
            false,
            {"[~ふりがな]漢字"},
            Join(std::vector{Sized(0, 5, 8), Sized(10, 5, 8), Sized(20, 5, 8), Sized(30, 5, 8)},
                 Row(0, 2, 1))},
        LayoutCase{"RubySkipsBlanksAndKeepsTheQuoteIndent",
                   true,
                   {"[~a b]ア"},
                   {Sized(X(2), 5, 8), Sized(X(2) + 10, 5, 8), Glyph(X(2), Y(1), 1)}},
        LayoutCase{"ColourTag",
                   false,
                   {"ア[C F00]イ[c 0a]ウ"},
                   {Glyph(0, Y(1), 1),
                    {.x = X(2), .y = Y(1), .line = 1, .colour = 0xF00000},
                    {.x = X(4), .y = Y(1), .line = 1, .colour = 0x00A0FF}}},
        LayoutCase{"HiraganaShareTheCache",
                   false,
                   {"あん"},
                   {Hiragana(0x82A0, 0, Y(1), 1), Hiragana(0x82F1, X(2), Y(1), 1)}},
        LayoutCase{"BuiltInEvents",
                   false,
                   {"[U][U CV][U SE][U XX][SEOFF][=]ア[P]イ"},
                   {Event(100), Event(101), Event(102), Event(103), Event(105), Glyph(0, Y(1), 1),
                    Event(104), Glyph(0, Y(1), 1)}},
        LayoutCase{"PauseTag", false, {"[W 400][W 0]"}, {Event(106, 400), Event(106, 0)}},
        LayoutCase{"UnclosedBracketDropsItselfAndTheNextCharacter",
                   false,
                   {"ア[xイ", "ア[表n"},
                   {Glyph(X(0), Y(1), 1), Glyph(X(2), Y(1), 1), Glyph(X(0), Y(2), 2),
                    Glyph(X(2), Y(2), 2)}},
        LayoutCase{"TrailBytesAreNotBracketsOrBackslashes",
                   false,
                   {"ーソn"},
                   {Glyph(X(0), Y(1), 1), Glyph(X(2), Y(1), 1), Glyph(X(4), Y(1), 1)}},
        LayoutCase{"EmptyBracketsSearchPastTheFirstClose", false, {"[]ア]イ"}, Row(0, 1, 1)}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// Each slot tag takes the next slot from 1 and records a kind, the upper-cased name and its
// numbers. Missing numbers are 0, except a sprite transition and a bg number, which both default
// to 4. A [name] keeps its text unchanged.
TEST_F(MessagePageTest, SlotTagsFillTheEventTable) {
  Lay("[cv a01][manp hoge,2][se b][bg c][face d,3][spr e,1,5][spr f,2][flash 1,2][shake 3,4]"
      "[name ゾ][bg g,7]");
  std::vector<EntryFields> expected;
  for (int slot = 1; slot <= 11; ++slot) expected.push_back(Event(slot));
  EXPECT_EQ(Entries(), expected);
  EXPECT_EQ(gEventSlotCount, 11);
  struct Slot {
    int kind;
    std::string text;
    int first;
    int second;
  };
  std::vector<Slot> want = {{2, "A01", 0, 0}, {9, "HOGE", 2, 0},     {3, "B", 0, 0}, {5, "C", 4, 0},
                            {4, "D", 3, 0},   {1, "E", 1, 5},        {1, "F", 2, 4}, {6, "", 1, 2},
                            {7, "", 3, 4},    {8, Sjis("ゾ"), 0, 0}, {5, "G", 7, 0}};
  for (int slot = 1; slot <= 11; ++slot) {
    const TextEventSlot& got = gTextEventSlots[static_cast<size_t>(slot)];
    const Slot& w = want[static_cast<size_t>(slot - 1)];
    EXPECT_EQ(got.kind, w.kind) << slot;
    EXPECT_EQ(got.text, w.text) << slot;
    EXPECT_EQ(got.first, w.first) << slot;
    EXPECT_EQ(got.second, w.second) << slot;
  }
}

// Ctrl or mouse button value 2 quarters the wait, rounding down, so 400 and 401 both become 100.
TEST_F(MessagePageTest, PauseIsQuarteredWhileCtrlOrTheRightButtonIsHeld) {
  gCtrlHeld = 1;
  Lay("[W 400]");
  gCtrlHeld = 0;
  gMouseButtons = 2;
  Lay("[W 401]");
  EXPECT_EQ(Entries(), (std::vector{Event(106, 100), Event(106, 100)}));
}

TEST_F(MessagePageTest, SpeedsGiveFadeStepsAndDelays) {
  gTextSpeed = 180;
  Lay("ア[S 255]イ[S 0]ウ[S -5]エ");
  // [S 255] gives fade 255, [S 0] returns to the fade 53 of speed 180, and [S -5] gives fade 8
  // with a countdown of 140.
  EXPECT_EQ(Entries(), (std::vector<EntryFields>{
                           {.countdown = 27, .y = 12, .line = 1, .fade = 53},
                           {.countdown = 27, .x = X(2), .y = 12, .line = 1, .fade = 255},
                           {.countdown = 54, .x = X(4), .y = 12, .line = 1, .fade = 53},
                           {.countdown = 140, .x = X(6), .y = 12, .line = 1, .fade = 8},
                       }));
  EXPECT_EQ(gFadeStep, 53);  // entry 0's
  // Under skip mode [S 0] restores fade 255 with countdown 226, not the page speed's 53.
  gSkipMode = 1;
  Lay("オ");
  EXPECT_EQ(gGlyphEntries.fade_step[4], 8);  // the override outlasts the text line
  Lay("[S 0]カ");
  EXPECT_EQ(gGlyphEntries.fade_step[5], 255);
  EXPECT_EQ(gGlyphEntries.countdown[5], 226);
}

TEST_F(MessagePageTest, EffectTagMarksTheFollowingGlyphs) {
  // An [E n] tag sets the reveal effect of later glyphs until [E 0] clears it.
  Lay("ア[E 3]イ[E 0]ウ");
  EXPECT_EQ(gGlyphEntries.reveal_effect[0], 0);
  EXPECT_EQ(gGlyphEntries.reveal_effect[1], 3);
  EXPECT_EQ(gGlyphEntries.reveal_effect[2], 0);
}

TEST_F(MessagePageTest, LineEndMovesTheClickIconAndSetsTheAutoWait) {
  gAutoMode = 1;
  Lay("アイウ");  // 6 bytes: the cursor ends at 7
  EXPECT_EQ(gTextLine, 1);
  EXPECT_EQ(Sys(SysClickIconX), 0);
  EXPECT_EQ(Sys(SysClickIconY), 42);
  // The wait is (cursor / 15 + 5) x (auto mode + 1): (0 + 5) x 2 = 10. Mode 3 in the next test
  // gives factor 4.
  EXPECT_EQ(gAutoWait, (7 / 15 + 5) * 2);
  EXPECT_EQ(gTextState, 1);

  gConfig[CfgAutoWaitAccumulates] = 1;
  gAutoWait = 0;
  Lay("アイウエオカキクケコサシスセソ");  // 30 bytes
  Lay("ア[W 1]");                         // ends on a tag: no wait, no break
  // With accumulation, the 30-byte line adds its cursor 31 to gAutoWaitAccum instead of setting
  // gAutoWait. The line ending on a tag adds nothing.
  EXPECT_EQ(gAutoWaitAccum, 31);
  EXPECT_EQ(gAutoWait, 0);
  EXPECT_EQ(gTextLine, 3);
  EXPECT_EQ(gPageOverflow, 1);
}

TEST_F(MessagePageTest, ScriptAutoSpeedStartsAutoMode) {
  // A nonzero SysAutoSpeed turns on auto mode with its own value, so the factor becomes 3 + 1 = 4.
  Sys(SysAutoSpeed) = 3;
  Lay("ア");
  EXPECT_EQ(gAutoMode, 3);
  EXPECT_EQ(gAutoWait, (3 / 15 + 5) * 4);
}

TEST_F(MessagePageTest, OverlayKeepsTheLinePending) {
  // While an overlay screen is open the line waits in gPendingText unlaid. The next LayoutMessage
  // with no overlay lays it once and adds it to the page lines.
  gOverlayScreen = kOverlaySettings;
  Lay("ア");
  EXPECT_EQ(gGlyphCount, 0);
  EXPECT_EQ(gPendingText, Sjis("ア"));
  gOverlayScreen = kOverlayNone;
  LayoutMessage();
  EXPECT_EQ(gGlyphCount, 1);
  EXPECT_EQ(gPageLines, std::vector{Sjis("ア")});
  LayoutMessage();  // nothing pending: the line is not laid out again
  EXPECT_EQ(gGlyphCount, 1);
}

TEST_F(MessagePageTest, NewTextLineClearsAPlateMarkedForTheNextPage) {
  gNamePlateState = 2;
  gSpeakerName = "A";
  Lay("ア");
  EXPECT_EQ(gNamePlateState, 0);
  EXPECT_EQ(gSpeakerName, "");
}

TEST_F(MessagePageTest, EmptyPageIsFullyShown) {
  // A page with no entries counts as fully shown, so the text state falls to 0.
  gTextState = 1;
  LayoutMessage();
  EXPECT_EQ(gTextState, 0);
}

TEST_F(MessagePageTest, LoneLeadByteEndingALineIsDropped) {
  // The trailing lone lead byte is dropped and the line does not end on a character, so gTextLine
  // stays 0. In ruby text the byte is dropped likewise and only one ruby glyph is added.
  Lay(Sjis("ア") + "\x82", true);
  EXPECT_EQ(Entries(), Row(0, 1, 1));
  EXPECT_EQ(gTextLine, 0);           // the line did not end on a character
  AddRubyText(Sjis("ア") + "\x82");  // a ruby text cut after a lead byte
  EXPECT_EQ(gGlyphCount, 2);
}

TEST_F(MessagePageTest, EntriesPastTheListAreDroppedAndReportedOnceAPage) {
  std::string many;
  // 2005 characters overrun the entry list, which stops at kGlyphEntryCount. The later slot tag is
  // dropped too, with one report for the page. After a clear, 21 [se a] tags get only 19 slots and
  // 19 entries and raise the second report.
  for (int i = 0; i < 2005; ++i) many += Sjis("あ");
  Lay(many, true);
  Lay("[se a]");
  EXPECT_EQ(gGlyphCount, kGlyphEntryCount);
  EXPECT_EQ(gEventSlotCount, 0);
  EXPECT_EQ(reports_.size(), 1u);
  ClearMessage();
  std::string events;
  for (int i = 0; i < 21; ++i) events += "[se a]";
  Lay(events, true);
  EXPECT_EQ(gEventSlotCount, 19);
  EXPECT_EQ(gGlyphCount, 19);
  EXPECT_EQ(reports_.size(), 2u);
}

}  // namespace

namespace {

TEST_F(MessagePageTest, RelayoutShowsTheLinesAtOnceInTheColour) {
  gTextSpeed = 180;
  std::string events;
  for (int i = 0; i < 19; ++i) events += "[se a]";
  // The 19 sound events fill the slot table, so the glyph after them is entry 19.
  Lay(events + Sjis("ア"), true);
  int old_graph = gGlyphEntries.graph[19];
  gConfig[CfgQuoteIndent] = 1;
  RelayoutLinesInstant(0x00FF00, {Sjis("「アイ」"), Sjis("ウ[se b][P]"), Sjis("エ")});
  EXPECT_EQ(GetGraphSize(old_graph, nullptr, nullptr), -1);
  auto green = [](int x, int y, int line) {
    return EntryFields{.x = x, .y = y, .line = line, .colour = 0x00FF00};
  };
  EXPECT_EQ(Entries(), (std::vector<EntryFields>{green(X(0), Y(1), 1), green(X(2), Y(1), 1),
                                                 green(X(4), Y(1), 1), green(X(6), Y(1), 1),
                                                 green(X(2), Y(2), 2), Event(1, 0), Event(104, 0),
                                                 green(X(2), Y(1), 1)}));
  EXPECT_EQ(gRevealCursor, 7);
  EXPECT_EQ(gEventSlotCount, 1);
  EXPECT_EQ(gTextState, 0);
  EXPECT_TRUE(reports_.empty());
}

TEST_F(MessagePageTest, RelayoutStopsAtTheWindowsLastLine) {
  // The window holds three lines here, so the fourth line is not laid.
  RelayoutLinesInstant(0xFFFFFFFF, {Sjis("ア"), Sjis("イ"), Sjis("ウ"), Sjis("エ")});
  EXPECT_EQ(Entries(), Join(Row(0, 1, 1), Row(0, 1, 2), Row(0, 1, 3)));
}

TEST_F(MessagePageTest, RelayoutWrapOpensTheLineUnderTheQuoteIndentTest) {
  gConfig[CfgQuoteIndent] = 1;
  RelayoutLinesInstant(0xFFFFFFFF, {Sjis("アイウエオカキクケ「")});
  EXPECT_EQ(Entries(), Join(Row(2, 9, 1), Row(0, 1, 2)));
}

}  // namespace
