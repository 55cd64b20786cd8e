/*
 * Checks how OpenSelTree reads the tree source into gSelTreeNodes and gSelTreeLayout. It covers
 * the kind and fields each marked line yields, the leaf counts kept on the node before the leaves,
 * the clamping of places and text sizes, and the DESC level keys. It also covers line breaks in
 * texts, the FULL argument, and reports for overflowing tables or out-of-range flags. Each test
 * installs a source with the fixture's Install, sets the global flags it wants reached, opens the
 * tree and then reads the globals directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seltree_fixture.h"

namespace {

using ::testing::ElementsAre;

class SelTreeDefinitionTest : public SelTreeTest {
 protected:
  // Reads entry i of the table the last OpenSelTree filled; tests assert the count before reaching
  // past it.
  static const SelTreeNode& Node(int i) { return gSelTreeNodes.nodes[static_cast<size_t>(i)]; }
  // Counts the reports that contain the fragment; a report holding it twice still counts once,
  // since the found test becomes 0 or 1.
  int Reports(const std::string& utf8) const {
    int count = 0;
    for (const std::string& report : reports) count += report.find(utf8) != std::string::npos;
    return count;
  }
};

TEST_F(SelTreeDefinitionTest, LeavesCountForTheNodeBeforeThemAndPageBreaksOwnNone) {
  Install(
      "#RULE_ETC\n"
      "●1,0,0,章,C\n"
      "○2,0,0,A,N\n"
      "・3,0,0,a,S\n"
      "・4,0,0,b,S\n"
      "▲5\n"
      "○6,0,0,B,N\n"
      "・7,0,0,c,S\n");
  SetGlobalFlag(3);
  SetGlobalFlag(7);
  OpenSelTree("");
  ASSERT_EQ(gSelTreeNodes.count, 7);
  std::vector<int32_t> kinds, totals, reached_leaves, reached;
  for (int i = 0; i < gSelTreeNodes.count; ++i) {
    kinds.push_back(Node(i).kind);
    totals.push_back(Node(i).leaf_total);
    reached_leaves.push_back(Node(i).reached_leaves);
    reached.push_back(Node(i).reached);
  }
  // Kinds by mark are ● 1, ○ 3, ・ 4 and ▲ 2. Node A at index 1 totals leaves a and b, so 2, with
  // reached_leaves 1 because only a's flag 3 is set; B totals c alone. The chapter and the page
  // break own no leaves, and reached is 1 only on the two leaves whose flags are set.
  EXPECT_THAT(kinds, ElementsAre(1, 3, 4, 4, 2, 3, 4));
  EXPECT_THAT(totals, ElementsAre(0, 2, 0, 0, 0, 1, 0));
  EXPECT_THAT(reached_leaves, ElementsAre(0, 1, 0, 0, 0, 1, 0));
  EXPECT_THAT(reached, ElementsAre(0, 0, 1, 0, 0, 0, 1));
}

TEST_F(SelTreeDefinitionTest, NodeFieldsFollowTheMark) {
  // Fields after the mark are flag, x, y, text, target, thumbnail and the thumbnail's place.
  Install("#RULE_ETC\n・20,100,110,結末一,scn.l2,th1,500,300\n");
  SetGlobalFlag(20);
  OpenSelTree("");
  ASSERT_EQ(gSelTreeNodes.count, 1);
  const SelTreeNode& leaf = Node(0);
  EXPECT_EQ(leaf.kind, kSelTreeLeaf);
  EXPECT_EQ(leaf.reached, 1);
  EXPECT_EQ(leaf.x, 100);
  EXPECT_EQ(leaf.y, 110);
  EXPECT_EQ(leaf.text, Sjis("結末一"));
  // The lowercase target and thumbnail come back upper-cased with the rest of the line.
  EXPECT_EQ(leaf.target, "SCN.L2");
  EXPECT_EQ(leaf.thumbnail, "TH1");
  EXPECT_EQ(leaf.thumbnail_x, 500);
  EXPECT_EQ(leaf.thumbnail_y, 300);
}

// Places far past any screen are held to it, and text sizes to what a glyph buffer holds.
TEST_F(SelTreeDefinitionTest, PlacesAndTextSizesAreHeldToWhatAScreenCanShow) {
  // Every coordinate is an int32 extreme. Both ends land one short of the int16 range, so
  // -2147483648 becomes -32767 and not -32768, while the DESC size 2147483647 becomes 1024.
  Install(
      "#RULE_ETC\nEXIT:2147483647,-2147483648,2147483647,-2147483648\n"
      "DESC1:2147483647,-2147483648,2147483647\n"
      "●1,2147483647,-2147483648,A,CH1,TH1,-2147483648,2147483647\n");
  SetGlobalFlag(1);
  OpenSelTree("");
  ASSERT_EQ(gSelTreeNodes.count, 1);
  EXPECT_EQ(Node(0).x, 32767);
  EXPECT_EQ(Node(0).y, -32767);
  EXPECT_EQ(Node(0).thumbnail_x, -32767);
  EXPECT_EQ(Node(0).thumbnail_y, 32767);
  EXPECT_EQ(gSelTreeLayout.exit_x1, 32767);
  EXPECT_EQ(gSelTreeLayout.exit_y2, -32767);
  const SelTreeDesc& desc = gSelTreeLayout.desc[0][0];
  EXPECT_EQ(desc.x, 32767);
  EXPECT_EQ(desc.y, -32767);
  EXPECT_EQ(desc.size, 1024);
  // No check follows; hovering and drawing only have to run through with the clamped places.
  MoveTo(400, 300);
  DrawSelTree();
}

TEST_F(SelTreeDefinitionTest, DescDigitsNameTheLevelsAndAnyOtherCharacterCountsAsOne) {
  struct Case {
    const char* key;
    int level;
  };
  // DESC1 to DESC3 fill levels 0 to 2; DESC4, DESC0, a letter and no character at all fill level 0
  // like DESC1.
  for (const Case& c : {Case{"DESC1", 0}, Case{"DESC2", 1}, Case{"DESC3", 2}, Case{"DESC4", 0},
                        Case{"DESC0", 0}, Case{"DESCX", 0}, Case{"DESC", 0}}) {
    SCOPED_TRACE(c.key);
    // Fifteen numbers make five x, y, size triples, so desc 1 is (7, 8, 9) and desc 4 is (13, 14,
    // 15). The other levels must read 0, so each opening starts from an empty layout and keeps
    // nothing from the last case.
    Install(std::string("#RULE_ETC\n") + c.key + ":4,5,6,7,8,9,1,2,3,10,11,12,13,14,15\n");
    OpenSelTree("");
    for (int level = 0; level < kSelTreeLevels; ++level) {
      const auto& descs = gSelTreeLayout.desc[static_cast<size_t>(level)];
      const bool read = level == c.level;
      EXPECT_EQ(descs[0].x, read ? 4 : 0);
      EXPECT_EQ(descs[0].size, read ? 6 : 0);
      EXPECT_EQ(descs[1].y, read ? 8 : 0);
      EXPECT_EQ(descs[4].x, read ? 13 : 0);
      EXPECT_EQ(descs[4].size, read ? 15 : 0);
    }
  }
}

TEST_F(SelTreeDefinitionTest, ExitAndPageLinesPlaceTheButtons) {
  Install(kTree);
  OpenSelTree("");
  const SelTreeLayout& layout = gSelTreeLayout;
  // EXIT gives x1, y1, x2, y2. PAGE gives the left arrow, the right arrow and then ten page
  // buttons, so button 9 is the last pair (570, 560).
  EXPECT_EQ(layout.exit_x1, 700);
  EXPECT_EQ(layout.exit_y1, 540);
  EXPECT_EQ(layout.exit_x2, 780);
  EXPECT_EQ(layout.exit_y2, 580);
  EXPECT_EQ(layout.left_arrow.x, 600);
  EXPECT_EQ(layout.right_arrow.x, 640);
  EXPECT_EQ(layout.right_arrow.y, 500);
  EXPECT_EQ(layout.page_buttons[0].x, 300);
  EXPECT_EQ(layout.page_buttons[9].x, 570);
  EXPECT_EQ(layout.page_buttons[9].y, 560);
}

// Lines reach the reader upper-cased; "\N" splits only where a character starts, so the 5C trail
// byte of "ソ" before a real "\N" and the "表" (95 5C) before an upper-cased "n" stay text, and a
// lowercase trail byte ("ッ", 83 62) is kept.
TEST_F(SelTreeDefinitionTest, TextsSplitAtLineBreaksOnlyWhereACharacterStarts) {
  Install("#RULE_ETC\n○1,0,0,ソ\\N表n\n○2,0,0,ッa\\nb\n○3,0,0,一行\n");
  OpenSelTree("");
  ASSERT_EQ(gSelTreeNodes.count, 3);
  // The node keeps its text with the break marker inside; only SelTreeTextLines splits it.
  EXPECT_EQ(Node(0).text, Sjis("ソ") + "\\N" + Sjis("表") + "N");
  EXPECT_THAT(SelTreeTextLines(Node(0).text), ElementsAre(Sjis("ソ"), Sjis("表") + "N"));
  // The plain letters around the trail byte are still upper-cased, so a, \n and b become A, a
  // break and B.
  EXPECT_EQ(Node(1).text,
            "\x83\x62"
            "A\\NB");
  EXPECT_THAT(SelTreeTextLines(Node(1).text), ElementsAre("\x83\x62"
                                                          "A",
                                                          "B"));
  // A text without a break is a single line.
  EXPECT_THAT(SelTreeTextLines(Node(2).text), ElementsAre(Sjis("一行")));
}

TEST_F(SelTreeDefinitionTest, FullMarksEveryNodeAndShowsNothing) {
  Install(kTree);
  OpenSelTree("FULL");
  // The thirteen flags include 2 and 3 from the two page-break lines, so FULL sets the first
  // number of every line in kTree, page breaks too.
  for (int flag : {1, 10, 20, 21, 2, 11, 12, 22, 3, 13, 4, 5, 14}) {
    EXPECT_EQ(TestGlobalFlag(flag), 1) << flag;
  }
  EXPECT_EQ(gSelTreeNodes.count, 13);
  // FULL only sets flags: the scene stays on the script and no level picture is loaded.
  EXPECT_EQ(gSceneMode, kSceneScript);
  EXPECT_EQ(gSelTreeImages.level.image, -1);
  EXPECT_EQ(gSelTreeReturn.script, "") << "FULL remembers no script position";
}

TEST_F(SelTreeDefinitionTest, NodeLinesPastTheTableAreReportedOnceAndLeftOut) {
  std::string source = "#RULE_ETC\n";
  // One more line than the table holds, all on flag 1; the last kept is L699, so the first
  // kSelTreeNodeCapacity lines stay and the extra one is dropped.
  for (int i = 0; i < kSelTreeNodeCapacity + 1; ++i)
    source += "・1,0,0,L" + std::to_string(i) + "\n";
  Install(source);
  OpenSelTree("");
  EXPECT_EQ(gSelTreeNodes.count, kSelTreeNodeCapacity);
  EXPECT_EQ(Node(kSelTreeNodeCapacity - 1).text, "L699");
  EXPECT_EQ(Reports("ノードが多すぎる"), 1);
}

TEST_F(SelTreeDefinitionTest, TextLinesPastFiveAreReportedOnceAndLeftOut) {
  // Both nodes overflow, by one and by two lines, yet the opening raises only one report; the
  // first node keeps its first five lines.
  Install("#RULE_ETC\n●1,0,0,1\\N2\\N3\\N4\\N5\\N6\n●2,0,0,A\\NB\\NC\\ND\\NE\\NF\\NG\n");
  OpenSelTree("");
  EXPECT_THAT(SelTreeTextLines(Node(0).text), ElementsAre("1", "2", "3", "4", "5"));
  EXPECT_EQ(Reports("テキストの行が多すぎる"), 1);
}

// Each is reported once, naming the file and its source line (the comment line counts).
TEST_F(SelTreeDefinitionTest, FlagsOutsideTheFlagsReadAsUnreachedAndFullSetsNone) {
  Install("#RULE_ETC\n// chapters\n●1000,0,0,A\n●-1,0,0,B\n●999,0,0,C\n");
  OpenSelTree("FULL");
  // 999 is in range and is set by FULL, while 1000 and -1 stay unreached.
  EXPECT_EQ(Node(0).reached, 0);
  EXPECT_EQ(Node(1).reached, 0);
  EXPECT_EQ(Node(2).reached, 1);
  EXPECT_THAT(reports, ElementsAre("seltree:3: 変数範囲外エラー: フラグ番号 1000",
                                   "seltree:4: 変数範囲外エラー: フラグ番号 -1"));
}

TEST_F(SelTreeDefinitionTest, WithoutTheFileTheTreeDoesNotOpen) {
  // An empty source makes Install leave the seltree script out of the archive, so nothing opens
  // and save control stays at 0.
  Install("");
  OpenSelTree("");
  EXPECT_EQ(gSceneMode, kSceneScript);
  EXPECT_EQ(gSelTreeImages.level.image, -1);
  EXPECT_EQ(gSystemVariables[SysSaveControl], 0);
}

}  // namespace
