/*
 * Checks how a view is read into gViewPage. The common :VIEW_0 section gives tabs, tracks and
 * buttons. Each view's header gives its type, sets, positions and pictures, and its entry lines
 * fill numbered slots per set whose status comes from seen bits or replay flags. The CG list is
 * built before each read, because gallery statuses look names up by master index. A read also
 * keeps some values from the page before, falls back to the last or first view on 0, reports
 * faults it can drop, and throws ViewDataError naming the source line for bad numbers or unclosed
 * sections.
 */
#include "extras/view/view_definition.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "extras/view/cg_master_list.h"
#include "extras/view/view_lines.h"
#include "extras/view/view_page.h"
#include "platform/soft_image.h"
#include "script/variables.h"
#include "view_definition_fixture.h"

namespace {

const std::vector<std::string> kCommon = {":VIEW_0",
                                          "{",
                                          "M1:0,0,10,10",
                                          "M3:10,0,20,10",
                                          "TRACKS:100,200,TR1,TR2,TR3",
                                          "TR_LIMITED:2,5",
                                          "TR_PREV:0,20,10,30",
                                          "TR_NEXT:10,20,20,30",
                                          "PAUSE:0,40,10,50",
                                          "}"};

// View 1: a gallery with a header GRA (variants from field 1) over two sets; view 2: a gallery
// without (variants from field 0) naming EV01 again; view 3: replays; view 4: a list.
const std::vector<std::string> kViews = {":VIEW_1",
                                         "{",
                                         "TYPE:0",
                                         "GRA:BASE,LIT",
                                         "SET:2",
                                         "MUSIC:4",
                                         "THM_SIZE:100,80",
                                         "1:10,10",
                                         "2:120,10",
                                         "7:10,100",
                                         "PAUSE:50,50,60,60",
                                         "P1:0,500,40,520",
                                         "P0:0,500,40,520",
                                         "P12:40,500,80,520",
                                         "PLATE:PLATE",
                                         "PER_NUM:DIGITS",
                                         "SABUN_FONT:GLYPHS",
                                         "}",
                                         "0:THM1,EV01,EV02↑",
                                         "0:THM2,EV03○,EV04",
                                         "{",
                                         "0:THM3,EV05",
                                         "7:THM7,EV07",
                                         "}",
                                         "{",
                                         "GRA:BASE2,LIT2",
                                         "0:THM8,ev01,EV02",
                                         "}",
                                         ":VIEW_2",
                                         "{",
                                         "TYPE:0",
                                         "SET:1",
                                         "1:10,10",
                                         "}",
                                         "0:EV01,EV09,EV10",
                                         "}",
                                         ":VIEW_3",
                                         "{",
                                         "TYPE:1",
                                         "SET:1",
                                         "1:10,10",
                                         "2:10,100",
                                         "}",
                                         "0:10,SCN.L1,Caption one,THMR1",
                                         "0:11,SCN,Caption two,THMR2",
                                         "}",
                                         ":VIEW_4",
                                         "{",
                                         "TYPE:2",
                                         "SET:1",
                                         "1:10,10",
                                         "}",
                                         "0:Listed text",
                                         "}"};

// Puts the common section ahead of the given views, since a read without :VIEW_0 opens nothing.
std::vector<std::string> Title(std::vector<std::string> views,
                               const std::vector<std::string>& common = kCommon) {
  std::vector<std::string> lines = common;
  lines.insert(lines.end(), views.begin(), views.end());
  return lines;
}

// The reader splits the DIGITS and GLYPHS strips into cells by height: 200 / 10 = 20 and 110 / 11
// = 10.
const std::vector<FlatPicture> kPictures = {
    {"TR1", 8, 8, 0xFF0000FFu},       {"TR2", 8, 8, 0xFF00FF00u},
    {"TR3", 8, 8, 0xFFFF0000u},       {"PLATE", 20, 20, 0xFF808080u},
    {"DIGITS", 12, 200, 0xFFFFFFFFu}, {"GLYPHS", 6, 110, 0xFFFFFFFFu}};

// n counts from 1, as the entry lines number them.
const ViewEntry& Entry(int set, int n) {
  return gViewPage.sets[static_cast<size_t>(set)].entries[static_cast<size_t>(n - 1)];
}

class ViewReadTest : public ViewDefinitionTest {
 protected:
  void Open(int view, const std::vector<std::string>& lines = Title(kViews)) {
    Install(lines, kPictures);
    BuildCgList();
    // Building the CG list first gives each seen bit a name to index.
    ASSERT_TRUE(ReadViewDefinition(view));
  }
  // Sets the seen bit at the name's first place in the master list.
  static void See(const std::string& name) { SetSeenFlag(CgMasterIndex(name)); }
};

TEST_F(ViewReadTest, AutomaticNumbersRestartAfterABraceAndNumberedEntriesKeepTheirPlace) {
  Open(1);
  EXPECT_EQ(Entry(0, 1).thumbnail, "THM3") << "after \"{\", \"0:\" is entry 1 again";
  EXPECT_EQ(Entry(0, 2).thumbnail, "THM2");
  // Entry 7 keeps its number; entries are not packed, so entry 3 stays empty.
  EXPECT_EQ(Entry(0, 7).thumbnail, "THM7");
  EXPECT_EQ(Entry(0, 3).status, kEntryNone);
  EXPECT_EQ(Entry(1, 1).thumbnail, "THM8");
  // The header GRA belongs to the page rather than to set 0, while set 1 has its own.
  EXPECT_EQ(gViewPage.sets[0].gra, "");
  EXPECT_EQ(gViewPage.sets[1].gra, "BASE2,LIT2");
  EXPECT_EQ(gViewPage.entry_count, 7);
  // Position 3 was never given, so its x is -1, while position 7 takes its y from 7:10,100.
  EXPECT_EQ(gViewPage.entry_positions[6].y, 100);
  EXPECT_EQ(gViewPage.entry_positions[2].x, -1);
}

TEST_F(ViewReadTest, AHeaderGraMakesFieldZeroAThumbnailInPageAndMasterList) {
  Open(1);
  // With a header GRA, field 0 is the thumbnail and variants start at field 1, so THM2,EV03○,EV04
  // has 2.
  EXPECT_EQ(gViewPage.variant_start, 1);
  EXPECT_EQ(Entry(0, 2).variant_count, 2);
  EXPECT_EQ(Entry(0, 2).value, Sjis("THM2,EV03○,EV04"));
  ASSERT_TRUE(ReadViewDefinition(2));
  // View 2 has no header GRA, so all three fields of EV01,EV09,EV10 are variants.
  EXPECT_EQ(gViewPage.variant_start, 0);
  EXPECT_EQ(Entry(0, 1).variant_count, 3);
  // View 1's names from field 1, view 2's from field 0, marks removed, repeats kept.
  EXPECT_THAT(gCgMasterList, ::testing::ElementsAre("EV01", "EV02", "EV03", "EV04", "EV05", "EV07",
                                                    "EV01", "EV02", "EV01", "EV09", "EV10"));
}

TEST_F(ViewReadTest, MarkedVariantsCountAsTheirBareNames) {
  Install(Title(kViews), kPictures);
  BuildCgList();
  // EV02 and EV03 are marked at their first places, 1 and 2.
  See("EV02");
  See("EV03");
  ASSERT_TRUE(ReadViewDefinition(1));
  EXPECT_EQ(Entry(0, 2).seen_count, 1) << "EV03○ is EV03";
  EXPECT_EQ(Entry(0, 2).status, kEntryOpen);
  // Set 1's entry holds a repeat of EV02, yet it counts as seen, since status looks up the name's
  // first place.
  EXPECT_EQ(Entry(1, 1).seen_count, 1) << "EV02 of set 1";
}

TEST_F(ViewReadTest, StatusesCountsAndTotals) {
  Install(Title(kViews), kPictures);
  BuildCgList();
  // EV05 and EV01 are marked.
  See("EV05");
  See("EV01");
  ASSERT_TRUE(ReadViewDefinition(1));
  EXPECT_EQ(Entry(0, 1).status, kEntryComplete) << "THM3: EV05, all seen";
  EXPECT_EQ(Entry(0, 2).status, kEntryLocked) << "nothing seen";
  EXPECT_EQ(Entry(1, 1).status, kEntryOpen) << "EV01 of EV01, EV02";
  // Every entry line counts, the overwritten one too: 2 + 2 + 1 + 1 + 2 variants.
  EXPECT_EQ(gViewPage.total, 8);
  // The seen count is 3: EV01 in THM1's line, EV05, and ev01 in set 1's line.
  EXPECT_EQ(gViewPage.seen, 3);

  // Flag 10 opens the first replay entry; flag 11 is clear, so the second stays locked.
  SetGlobalFlag(10);
  ASSERT_TRUE(ReadViewDefinition(3));
  EXPECT_EQ(Entry(0, 1).status, kEntryComplete);
  EXPECT_EQ(Entry(0, 1).value, "SCN.L1");
  EXPECT_EQ(Entry(0, 1).caption, "CAPTION ONE") << "rule lines reach the reader upper-cased";
  EXPECT_EQ(Entry(0, 1).thumbnail, "THMR1");
  EXPECT_EQ(Entry(0, 2).status, kEntryLocked);
  EXPECT_EQ(gViewPage.total, 2);
  EXPECT_EQ(gViewPage.seen, 1);

  ASSERT_TRUE(ReadViewDefinition(4));
  // A list view's entries are open with no condition, and their text is upper-cased like every
  // rule line.
  EXPECT_EQ(Entry(0, 1).status, kEntryOpen);
  EXPECT_EQ(Entry(0, 1).value, "LISTED TEXT");
}

TEST_F(ViewReadTest, CommonKeysAndHeaderKeys) {
  // Flag 5 unlocks the track that TR_LIMITED:2,5 ties to it, at index 1.
  SetGlobalFlag(5);
  Open(1);
  const ViewPage& page = gViewPage;
  // M1 and M3 fill tab slots 1 and 3; slot 2 has no key and stays unset.
  EXPECT_EQ(page.common.view_tabs[1].x2, 10);
  EXPECT_EQ(page.common.view_tabs[3].x1, 10);
  EXPECT_FALSE(page.common.view_tabs[2].IsSet());
  EXPECT_EQ(page.common.track_count, 4);
  EXPECT_NE(page.common.track_images[2], -1);
  EXPECT_FALSE(page.common.track_locked[1]) << "flag 5 set";
  EXPECT_EQ(page.buttons[kRowTrackPrev].y1, 20);
  EXPECT_EQ(page.buttons[kRowPause].x1, 50) << "the header's PAUSE replaces the common one";
  EXPECT_EQ(page.page_tabs[0].x1, 0) << "P0 counts as page 1";
  // P12 is page 12, at index 11.
  EXPECT_EQ(page.page_tabs[11].x1, 40);
  EXPECT_EQ(page.thumb_width, 100);
  EXPECT_EQ(page.music, 4);
  int w = 0;
  int h = 0;
  ASSERT_EQ(GetSoftImageSize(page.plate, &w, &h), 0);
  // The 12 x 200 digit strip splits into ten rows of 20 pixels, and the 6 x 110 glyph strip into
  // eleven rows of 10.
  EXPECT_EQ(page.digit_width, 12);
  EXPECT_EQ(page.digit_height, 20);
  EXPECT_EQ(page.count_glyph_width, 6);
  EXPECT_EQ(page.count_glyph_height, 10);
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(ViewReadTest, APageKeepsSomeValuesOfThePageBeforeAndResetsTheRest) {
  SetGlobalFlag(5);
  Open(1);
  // Remembers set 1 for view 1, so the later read of view 1 reopens that set.
  gViewPage.page_memory[1] = 1;
  ASSERT_TRUE(ReadViewDefinition(2));
  // page refers to gViewPage, so each later read shows through it.
  const ViewPage& page = gViewPage;
  EXPECT_EQ(page.music, 4) << "MUSIC kept";
  EXPECT_EQ(page.thumb_width, 100) << "THM_SIZE kept";
  EXPECT_EQ(page.header_gra, "BASE,LIT") << "the header GRA kept";
  // The plate and digit strip are reset to -1 because view 2 names neither.
  EXPECT_EQ(page.plate, -1);
  EXPECT_EQ(page.digit_strip, -1);
  EXPECT_EQ(page.caption_position.x, 0) << "without CAPTION no caption shows";
  EXPECT_EQ(page.count_offset.x, 0);
  EXPECT_FALSE(page.page_tabs[0].IsSet());
  EXPECT_EQ(page.buttons[kRowPause].x1, 0) << "the common PAUSE again";
  EXPECT_EQ(page.last_view, 2);
  // 0 opens last_view, which is 2.
  ASSERT_TRUE(ReadViewDefinition(0));
  EXPECT_EQ(page.view, 2) << "0 opens the last view";
  ASSERT_TRUE(ReadViewDefinition(1));
  EXPECT_EQ(page.current_set, 1) << "the page memory";
}

TEST_F(ViewReadTest, ZeroOpensViewOneFirst) {
  // With no view read yet, 0 opens view 1.
  Open(0);
  EXPECT_EQ(gViewPage.view, 1);
}

TEST_F(ViewReadTest, CharacterViewerKeys) {
  // Flag 3 meets CONDITION:3, so the first character's name, bodies and face show. Flag 4 is
  // clear, so the second character's name is hidden and no bodies are read for it.
  SetGlobalFlag(3);
  Open(5, Title({":VIEW_5",
                 "{",
                 "TYPE:4",
                 "SET:3",
                 "GRA:Room,BG01,Hall,BG02",
                 "AXIS_BTN:1,2,3,4,5,6",
                 "CHARA:Aki,A,Ben,B",
                 "CHR_PANEL:5,6",
                 "CHR_DARK:1,2,3",
                 "CHR_FIX:0,0,1,0",
                 "SEL_Y:10,20,30,40,15",
                 "SEL_X:1,2,3,4",
                 "TEXTWIN:1,2,3,4",
                 "SCROLL:1",
                 "}",
                 "CONDITION:3",
                 "BODY:Coat,C,Suit,S",
                 "FACE:Smile,F1",
                 "}",
                 "CONDITION:4",
                 "BODY:Coat,C",
                 "}",
                 "}"}));
  const ViewCharacterKeys& chara = gViewPage.chara;
  // The two CHARA names plus the appended なし make three.
  ASSERT_EQ(chara.character_count, 3) << "AXIS_BTN before CHARA appends none";
  EXPECT_EQ(chara.characters[2].id.name, Sjis("なし"));
  EXPECT_EQ(chara.characters[0].id.code, "A");
  EXPECT_EQ(chara.characters[0].body_count, 2);
  EXPECT_EQ(chara.characters[0].bodies[1].code, "S");
  EXPECT_EQ(chara.characters[0].face_count, 1);
  EXPECT_EQ(chara.characters[1].id.name, Sjis("？？？")) << "flag 4 clear";
  EXPECT_EQ(chara.characters[1].body_count, 0);
  // GRA pairs a label with a picture code: Room with BG01 and Hall with BG02.
  EXPECT_EQ(chara.background_count, 2);
  EXPECT_EQ(chara.backgrounds[1].code, "BG02");
  EXPECT_TRUE(chara.axis_given);
  // The sixth AXIS_BTN value gives the height.
  EXPECT_EQ(chara.axis_height, 6);
  EXPECT_EQ(chara.dark[2], 3);
  // CHR_DARK gives three values; the fourth is left at 0 rather than failing the read.
  EXPECT_EQ(chara.dark[3], 0) << "lenient";
  EXPECT_EQ(chara.fixed[2], 1);
  EXPECT_EQ(chara.select_y[4], 15);
  EXPECT_EQ(chara.text_window.x2, 3);
  EXPECT_EQ(chara.scroll, 1);
}

// Faults that are dropped with a report; the rest of the page reads.
TEST_F(ViewReadTest, DroppedFaults) {
  std::vector<std::string> common = kCommon;
  // MUSIC is a header key and has no place in :VIEW_0.
  common.insert(common.begin() + 2, "MUSIC:3");
  // SET:41 is over the limit of 40, 51 is out of the entry range, P99 and PX are not page tabs,
  // and PLATE2 is empty.
  std::vector<std::string> views = {":VIEW_1", "{",       "TYPE:2",      "SET:41",     "1:10,10",
                                    "51:1,1",  "PLATE2:", "P99:1,2,3,4", "PX:1,2,3,4", "}",
                                    "0:A",     "51:B",    "0:C",         "}"};
  Open(1, Title(views, common));
  const ViewPage& page = gViewPage;
  EXPECT_TRUE(Reported(":VIEW_0 のタブのキーが不正: MUSIC"));
  EXPECT_FALSE(page.common.view_tabs[0].IsSet());
  EXPECT_EQ(page.plate2, -1);
  EXPECT_FALSE(page.page_tabs[0].IsSet()) << "an empty PLATE2 is no tab";
  EXPECT_TRUE(Reported("ページタブのキーが不正: P99"));
  EXPECT_TRUE(Reported("ページタブのキーが不正: PX"));
  EXPECT_TRUE(Reported("SET が40を超えた: 41"));
  EXPECT_EQ(page.set_count, 40);
  EXPECT_TRUE(Reported("項目番号が範囲外: 51"));
  // Entry 51 is dropped, while "0:C" still fills entry 2.
  EXPECT_EQ(page.entry_count, 1);
  EXPECT_EQ(Entry(0, 2).value, "C");
  // View 10 is out of range, so the read fails and the page stays on view 1.
  EXPECT_FALSE(ReadViewDefinition(10));
  EXPECT_TRUE(Reported("ビュー番号が範囲外: 10"));
  EXPECT_EQ(gViewPage.view, 1);
}

TEST_F(ViewReadTest, AMissingFileOrSectionOpensNothing) {
  // No _view at all.
  Install({}, kPictures);
  EXPECT_FALSE(ReadViewDefinition(1));
  Install({":VIEW_1", "{", "TYPE:0", "}"}, kPictures);
  EXPECT_FALSE(ReadViewDefinition(1)) << "no :VIEW_0";
  Install(Title({}), kPictures);
  EXPECT_FALSE(ReadViewDefinition(1)) << "no :VIEW_1";
}

// The message names the source line (the marker is line 1 and the common section lines 2 to 11;
// comment lines are not compiled but count), the line and the cause.
TEST_F(ViewReadTest, BadStrictNumbersAndMissingBracesAreFatal) {
  struct Case {
    std::vector<std::string> lines;
    std::string message;
  };
  const Case cases[] = {
      {Title({"// the gallery", ":VIEW_1", "{", "THM_SIZE:10,X", "}"}),
       "_view:15: THM_SIZE:10,X: 'X' is not a number"},
      {Title({":VIEW_1", "{", "THM_SIZE:10", "}"}), "_view:14: THM_SIZE:10: a number is missing"},
      {Title({":VIEW_1", "{", "THM_SIZE:10,99999999999", "}"}),
       "_view:14: THM_SIZE:10,99999999999: '99999999999' does not fit in 32 bits"},
      {Title({":VIEW_1", "{", "SET:1 2", "}"}), "_view:14: SET:1 2: '1 2' is not a number"},
      {Title({":VIEW_1", "{", "TYPE:1", "SET:1", "}", "// replays", "0:X,SCN", "}"}),
       "_view:18: 0:X,SCN: 'X' is not a number"},
      {Title({":VIEW_1", "{", "TYPE:0"}), "_view:12: :VIEW_1: the section has no closing }"},
      {{":VIEW_0", "{", "M1:0,0,10,10"}, "_view:2: :VIEW_0: the section has no closing }"},
  };
  for (const Case& c : cases) {
    Install(c.lines, kPictures);
    try {
      ReadViewDefinition(1);
      // Reaching here means the read did not throw.
      ADD_FAILURE() << c.message;
    } catch (const ViewDataError& error) {
      // The whole message must match, line number included.
      EXPECT_STREQ(error.what(), c.message.c_str());
    }
  }
}

}  // namespace
