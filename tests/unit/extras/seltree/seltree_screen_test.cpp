/*
 * Drives the tree screen as a player would, then reads the global level, selection, page, listed
 * nodes and scene mode. MoveTo sets the mouse and takes the hover, and ClickAt does the same and
 * then handles a click. The tests cover hover codes and moving between chapters, nodes and pages.
 * They also cover starting a leaf's replay as a call from the opening script and CONTINUE bringing
 * that script back and reopening the remembered place. The rest check which pictures are reported
 * missing and that every picture handle is released. Most tests start from OpenReached, which
 * opens the fixture tree with kReachedFlags set.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/window_menu_names.h"
#include "extras/replay_origin.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "platform/window_menu.h"
#include "script/call_stack.h"
#include "script/script_labels.h"
#include "seltree_fixture.h"
#include "ui/screens/window_menu_states.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Points inside the fixture tree's buttons and nodes.
constexpr int kExitX = 710, kExitY = 550;
// The arrows sit at (600, 500) and (640, 500) at 20 x 20; these points lie 5 inside each.
constexpr int kLeftX = 605, kRightX = 645, kArrowY = 505;
constexpr int kPageY = 565;
// Page button j spans x from 300 + 30 j to 320 + 30 j, so PageX(9) is 575, inside button 9 at 570.
constexpr int PageX(int j) {
  return 305 + 30 * j;
}
constexpr int kNodeX = 150;
constexpr int Row(int y) {
  return y + 20;  // inside the 200 x 50 node at (100, y)
}

class SelTreeScreenTest : public SelTreeTest {
 protected:
  void OpenReached() {
    InstallReached();
    OpenSelTree("");
  }
  // A place on the screen: level 0 lists chapters, level 1 a chapter's page of nodes and level 2 a
  // node's leaves. Chapter and node are indexes into the listed entries, taken from
  // gSelTreeSelection; the defaulted == lets a whole place be compared at once.
  struct Place {
    int32_t level;
    int32_t chapter;
    int32_t node;
    int32_t page;
    bool operator==(const Place&) const = default;
  };
  static Place Now() {
    return {gSelTreeLevel, gSelTreeSelection[0], gSelTreeSelection[1], gSelTreePage};
  }
};

TEST_F(SelTreeScreenTest, OpeningShowsTheChaptersAndRemembersWhereTheScriptIs) {
  OpenReached();
  EXPECT_EQ(gSceneMode, kSceneSelTree);
  EXPECT_EQ(gSystemVariables[SysSaveControl], 1);
  EXPECT_EQ(gSelTreeLevel, 0);
  EXPECT_EQ(gSelTreeHover, 0);
  EXPECT_EQ(gSelTreePageCount, 0);
  // The unreached chapter 1 is still listed; being reached decides only whether an entry can be
  // hovered.
  EXPECT_THAT(ListedTexts(), ElementsAre("第一章", "第二章", "第三章"));
  // pc 5 and block nest 2 are what Install put on slot 0.
  EXPECT_EQ(gSelTreeReturn.script, "MAIN");
  EXPECT_EQ(gSelTreeReturn.pc, 5);
  EXPECT_EQ(gSelTreeReturn.block_nest, 2);
  int width = 0, height = 0;
  EXPECT_EQ(GetGraphSize(gSelTreeImages.level.graph, &width, &height), 0);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(gSelTreeImages.node_width, 200);
  EXPECT_EQ(gSelTreeImages.node_height, 50);
  EXPECT_NE(gSelTreeImages.exit.graph, -1);
  EXPECT_NE(gSelTreeImages.pages[9].graph, -1);
}

// Unreached nodes are never hovered; arrows and page buttons only while the chapter has pages.
TEST_F(SelTreeScreenTest, HoverCodes) {
  OpenReached();
  struct Case {
    const char* where;
    int x, y;
    int32_t level0;  // the chapters
    int32_t paged;   // chapter 0, page 0
    int32_t flat;    // chapter 2, no page breaks
  };
  // Listed entry i gives i + 1, the exit 100, the arrows 101 and 102, and page button j 103 + j.
  // Boxes include their left and top edges but not their right and bottom ones. So x 299 hits the
  // node at 100 that is 200 wide, x 300 misses, and (779, 579) is still inside the exit ending at
  // (780, 580).
  const Case cases[] = {
      {"first listed", kNodeX, Row(100), 1, 1, 1},
      {"second listed", kNodeX, Row(200), 0, 0, 0},  // chapter 1 unreached; pages list one node
      {"third chapter", kNodeX, Row(300), 3, 0, 0},
      {"node's right edge", 299, Row(100), 1, 1, 1},
      {"past the node", 300, Row(100), 0, 0, 0},
      {"exit", kExitX, kExitY, 100, 100, 100},
      {"exit's far corner", 779, 579, 100, 100, 100},
      {"left arrow", kLeftX, kArrowY, 0, 101, 0},
      {"right arrow", kRightX, kArrowY, 0, 102, 0},
      {"page button 0", PageX(0), kPageY, 0, 103, 0},
      {"page button 9", PageX(9), kPageY, 0, 112, 0},
      {"left of the screen", -1, Row(100), 0, 0, 0},
      {"below the screen", kNodeX, 600, 0, 0, 0},
  };
  // Levels run in order on one screen, each from where the last left it. paged enters chapter 0 at
  // page 0, and flat must right-click back to the chapters before entering chapter 2.
  const std::vector<std::pair<const char*, std::function<void()>>> levels = {
      {"chapters", [] {}}, {"paged", [] { ClickAt(kNodeX, Row(100)); }}, {"flat", [] {
                                                                            HandleSelTreeClick(2);
                                                                            ClickAt(kNodeX,
                                                                                    Row(300));
                                                                          }}};
  for (size_t l = 0; l < levels.size(); ++l) {
    levels[l].second();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(levels[l].first) + ": " + c.where);
      MoveTo(c.x, c.y);
      // At the paged level only 分岐A is listed, and at the flat level only 分岐E at y 100, so rows
      // 200 and 300 hit nothing there.
      EXPECT_EQ(gSelTreeHover, l == 0 ? c.level0 : l == 1 ? c.paged : c.flat);
    }
  }
}

TEST_F(SelTreeScreenTest, ClicksMoveThroughLevelsAndPages) {
  OpenReached();
  struct Step {
    const char* what;
    int x, y, buttons;
    Place place;
    std::vector<std::string> listed;
  };
  // Entering node C leaves node 1 because C is second on page 1. The exit and a right click each
  // step up one level. At the chapters the page goes back to 0 while the node selection is kept.
  // Clicks on an unreached node or on empty space change nothing.
  const Step steps[] = {
      {"enter chapter 0", kNodeX, Row(100), 1, {1, 0, 0, 0}, {"分岐A"}},
      {"enter node A", kNodeX, Row(100), 1, {2, 0, 0, 0}, {"結末一", "結末二"}},
      {"back to its page", kExitX, kExitY, 1, {1, 0, 0, 0}, {"分岐A"}},
      {"left from page 0 wraps", kLeftX, kArrowY, 1, {1, 0, 0, 2}, {"分岐D"}},
      {"right from the last wraps", kRightX, kArrowY, 1, {1, 0, 0, 0}, {"分岐A"}},
      {"page button 1", PageX(1), kPageY, 1, {1, 0, 0, 1}, {"分岐B", "分岐C"}},
      {"unreached B does nothing", kNodeX, Row(100), 1, {1, 0, 0, 1}, {"分岐B", "分岐C"}},
      {"enter node C", kNodeX, Row(200), 1, {2, 0, 1, 1}, {"結末三"}},
      {"right click: same page", 10, 10, 2, {1, 0, 1, 1}, {"分岐B", "分岐C"}},
      {"right click: chapters", 10, 10, 2, {0, 0, 1, 0}, {"第一章", "第二章", "第三章"}},
      {"chapter 0 again", kNodeX, Row(100), 1, {1, 0, 1, 0}, {"分岐A"}},
      {"nothing hovered", 10, 10, 1, {1, 0, 1, 0}, {"分岐A"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // ClickAt moves first, so the hover under each click is taken fresh.
    ClickAt(step.x, step.y, step.buttons);
    EXPECT_EQ(Now(), step.place);
    EXPECT_EQ(ListedTexts(), step.listed);
    EXPECT_EQ(gSceneMode, kSceneSelTree);
  }
  EXPECT_EQ(gSelTreePageCount, 3);
}

TEST_F(SelTreeScreenTest, ARightClickAtTheChaptersClosesTheTree) {
  OpenReached();
  const int level = gSelTreeImages.level.image;
  // Closing drops the hover and frees the level picture, so its handle no longer reports a size.
  HandleSelTreeClick(2);
  EXPECT_EQ(gSceneMode, kSceneScript);
  EXPECT_EQ(gSelTreeHover, 0);
  EXPECT_EQ(GetSoftImageSize(level, nullptr, nullptr), -1);
  EXPECT_EQ(gSystemVariables[SysSaveControl], 1) << "scripts set it back";
}

TEST_F(SelTreeScreenTest, TheExitAtTheChaptersClosesTheTree) {
  OpenReached();
  ClickAt(kExitX, kExitY);
  EXPECT_EQ(gSceneMode, kSceneScript);
}

// The hover is taken again whenever the level or page changes, so a click before the next move
// acts on what is under the mouse now.
TEST_F(SelTreeScreenTest, ASecondClickBeforeAnyMoveActsOnTheNewList) {
  OpenReached();
  ClickAt(kNodeX, Row(100));  // chapter 0
  ClickAt(PageX(1), kPageY);  // page 1
  MoveTo(kNodeX, Row(200));   // node C
  ASSERT_EQ(gSelTreeHover, 2);
  // Row 200 at the chapters is the unreached chapter 1, so the hover taken on the level change is
  // 0 and the next click stays put.
  HandleSelTreeClick(2);  // back to the chapters: unreached chapter 1 lies under the mouse
  EXPECT_EQ(gSelTreeHover, 0);
  HandleSelTreeClick(1);
  EXPECT_EQ(Now(), (Place{0, 0, 0, 0}));

  // Chapter 2 lists only 分岐E at y 100, so row 300 hovers nothing once inside it.
  ClickAt(kNodeX, Row(300));  // chapter 2: nothing lies under the mouse at its level
  EXPECT_EQ(gSelTreeHover, 0);
  HandleSelTreeClick(1);
  EXPECT_EQ(Now(), (Place{1, 2, 0, 0}));
}

TEST_F(SelTreeScreenTest, PageButtonNineOfThreePagesListsNothing) {
  OpenReached();
  ClickAt(kNodeX, Row(100));
  // The button sets page 9 though the chapter has three pages, and that page lists nothing. The
  // left arrow then steps to 8 without wrapping, and the right arrow from 8 goes to 0.
  ClickAt(PageX(9), kPageY);
  EXPECT_EQ(gSelTreePage, 9);
  EXPECT_EQ(gSelTreePageCount, 3);
  EXPECT_THAT(ListedTexts(), IsEmpty());
  ClickAt(kLeftX, kArrowY);
  EXPECT_EQ(gSelTreePage, 8);
  ClickAt(kRightX, kArrowY);
  EXPECT_EQ(gSelTreePage, 0) << "past the last page the right arrow wraps";
  EXPECT_THAT(ListedTexts(), ElementsAre("分岐A"));
}

TEST_F(SelTreeScreenTest, FiftyOneNodesAtALevelListFiftyWithOneReport) {
  std::string source = "#RULE_ETC\n●1,0,0,C,CH1\n";
  // Fifty-one nodes all at (0, 0) on flag 1, so (10, 10) hits the only chapter, which then lists
  // nodes N0 to N49.
  for (int i = 0; i < kSelTreeListCapacity + 1; ++i)
    source += "○1,0,0,N" + std::to_string(i) + "\n";
  InstallReached(source);
  OpenSelTree("");
  ClickAt(10, 10);
  ASSERT_EQ(gSelTreeLevel, 1);
  EXPECT_EQ(gSelTreeListed.count, kSelTreeListCapacity);
  EXPECT_EQ(ListedText(kSelTreeListCapacity - 1), "N49");
  int overflow_reports = 0;
  for (const std::string& report : reports)
    overflow_reports += report.find("多すぎる") != std::string::npos;
  EXPECT_EQ(overflow_reports, 1);
}

TEST_F(SelTreeScreenTest, ALeafStartsItsReplayAsACallFromTheScriptThatOpenedTheTree) {
  OpenReached();
  // A window menu is built so the replay can add its end item, which the last check removes again.
  BuildWindowMenu(1);
  ClickAt(kNodeX, Row(100));
  ClickAt(kNodeX, Row(100));
  // The third click at row 100 picks 結末一, whose target SCN.L2 names script SCN and label L2.
  ClickAt(kNodeX, Row(100));  // leaf "SCN.L2"
  EXPECT_EQ(gSceneMode, kSceneScript);
  EXPECT_EQ(gSelTreeImages.level.image, -1);
  EXPECT_EQ(gScriptSlots[0].name, "SCN");
  EXPECT_EQ(gScriptSlots[0].pc, FindLabel(gScriptSlots[0], "L2").value_or(-1));
  // The place the tree was opened from becomes the only call frame.
  ASSERT_EQ(gCallDepth, 1);
  EXPECT_EQ(gCallFrames[0].script_name, "MAIN");
  EXPECT_EQ(gCallFrames[0].resume_pc, 5);
  EXPECT_EQ(gCallFrames[0].block_nest, 2);
  EXPECT_EQ(gSystemVariables[SysPlayState], kReplay);
  EXPECT_EQ(gReplayOrigin, ReplayOrigin::kTree);
  EXPECT_EQ(gSystemVariables[SysSaveControl], 2);
  EXPECT_EQ(gSystemVariables[SysWindowVisible], 0);
  // The return place records level 2 and page 0 for a later CONTINUE.
  EXPECT_EQ(gSelTreeReturn.level, 2);
  EXPECT_EQ(gSelTreeReturn.page, 0);
  const WindowMenuNames& names = WindowMenuItemNames();
  EXPECT_EQ(DeleteMenuItem_Name(names.end_recollection), 0) << "the end-replay item was added";
}

TEST_F(SelTreeScreenTest, ALeafWithoutALabelStartsItsScriptAtTheBeginning) {
  OpenReached();
  ClickAt(kNodeX, Row(100));
  ClickAt(PageX(1), kPageY);
  ClickAt(kNodeX, Row(200));
  // This leaf's target SCN has no label part, so the replay starts at pc 0; the return place keeps
  // page 1 and listed node 1, which is C.
  ClickAt(kNodeX, Row(100));  // leaf "SCN" of node C on page 1
  EXPECT_EQ(gScriptSlots[0].name, "SCN");
  EXPECT_EQ(gScriptSlots[0].pc, 0);
  EXPECT_EQ(gSelTreeReturn.page, 1);
  EXPECT_EQ(gSelTreeReturn.selection[1], 1);
}

TEST_F(SelTreeScreenTest, ALeafWhoseScriptIsMissingLeavesTheTreeOpen) {
  // Adds a fourth chapter at y 400 on flag 6, with one node and a leaf targeting NONE, a script
  // the archive lacks.
  InstallReached(std::string(kTree) +
                 "●6,100,400,第四章,CH1\n○6,100,100,X,ND1\n・6,100,100,Y,NONE\n");
  SetGlobalFlag(6);
  OpenSelTree("");
  ClickAt(kNodeX, Row(400));
  ClickAt(kNodeX, Row(100));
  ClickAt(kNodeX, Row(100));
  // The failed load changes nothing: the tree stays at level 2, MAIN is untouched, no call frame
  // is pushed and the play state is still 1.
  EXPECT_EQ(gSceneMode, kSceneSelTree);
  EXPECT_EQ(gSelTreeLevel, 2);
  EXPECT_EQ(gScriptSlots[0].name, "MAIN");
  EXPECT_EQ(gCallDepth, 0);
  EXPECT_EQ(gSystemVariables[SysPlayState], 1);
}

TEST_F(SelTreeScreenTest, ContinueGoesBackToTheScriptAndReopensWhereTheReplayLeft) {
  OpenReached();
  ClickAt(kNodeX, Row(100));
  ClickAt(PageX(1), kPageY);
  ClickAt(kNodeX, Row(200));
  ClickAt(kNodeX, Row(100));
  ASSERT_EQ(gScriptSlots[0].name, "SCN");
  // Cleared so the check below shows that CONTINUE restores the remembered nest.
  gBlockNest = 0;

  // CONTINUE drops the call frame, puts MAIN back at pc 5 with nest 2, and reopens at node C's
  // leaves on page 1 with three pages counted.
  OpenSelTree("CONTINUE");
  EXPECT_EQ(gScriptSlots[0].name, "MAIN");
  EXPECT_EQ(gScriptSlots[0].pc, 5);
  EXPECT_EQ(gBlockNest, 2);
  EXPECT_EQ(gCallDepth, 0);
  EXPECT_EQ(gSceneMode, kSceneSelTree);
  EXPECT_EQ(Now(), (Place{2, 0, 1, 1}));
  EXPECT_EQ(gSelTreePageCount, 3);
  EXPECT_THAT(ListedTexts(), ElementsAre("結末三"));
  EXPECT_NE(gSelTreeImages.level.graph, -1);
}

TEST_F(SelTreeScreenTest, ContinueWithNothingRememberedRemembersHereAndShowsTheChapters) {
  InstallReached();
  // With no return place remembered, CONTINUE leaves MAIN where it is, records it as the return
  // place and opens at the chapters.
  OpenSelTree("CONTINUE");
  EXPECT_EQ(gSceneMode, kSceneSelTree);
  EXPECT_EQ(gScriptSlots[0].name, "MAIN");
  EXPECT_EQ(gScriptSlots[0].pc, 5);
  EXPECT_EQ(gSelTreeReturn.script, "MAIN");
  EXPECT_EQ(gSelTreeLevel, 0);
  EXPECT_EQ(gSelTreeListed.count, 3);
}

TEST_F(SelTreeScreenTest, ContinueIntoAScriptThatNoLongerLoadsLeavesTheScriptWhereItIs) {
  InstallReached();
  // GONE is not in the script archive, so loading it fails with a report; the script, pc and nest
  // stay as they were, and the tree still opens.
  gSelTreeReturn = {"GONE", 1, 99, 0, {0, 0, 0}, 0};
  OpenSelTree("CONTINUE");
  EXPECT_EQ(gScriptSlots[0].name, "MAIN");
  EXPECT_EQ(gScriptSlots[0].pc, 5);
  EXPECT_EQ(gBlockNest, 2);
  EXPECT_EQ(gSceneMode, kSceneSelTree);
  EXPECT_FALSE(reports.empty());
}

TEST_F(SelTreeScreenTest, ARememberedPlaceTheFileNoLongerHasFallsBackToTheChapters) {
  InstallReached();
  // Each remembered place is checked against the tree, and any part not found falls back to the
  // chapters. Page 3 fails for chapter 0's three pages even though a page button can show page 9,
  // while page 2 at level 1 is kept.
  gSelTreeReturn = {"MAIN", 2, 5, 2, {0, 5, 0}, 0};  // node 5 of page 0 is not there
  OpenSelTree("CONTINUE");
  EXPECT_EQ(Now(), (Place{0, 0, 0, 0}));
  EXPECT_EQ(gSelTreeListed.count, 3);
  gSelTreeReturn = {"MAIN", 2, 5, 1, {7, 0, 0}, 0};  // no chapter 7
  OpenSelTree("CONTINUE");
  EXPECT_EQ(gSelTreeLevel, 0);
  gSelTreeReturn = {"MAIN", 2, 5, 1, {0, 0, 0}, 3};  // chapter 0 has pages 0..2
  OpenSelTree("CONTINUE");
  EXPECT_EQ(gSelTreeLevel, 0);
  gSelTreeReturn = {"MAIN", 2, 5, 1, {0, 0, 0}, 2};
  OpenSelTree("CONTINUE");
  EXPECT_EQ(Now(), (Place{1, 0, 0, 2}));
}

// A title is expected to hold the page pictures only when its tree has pages, and then a button
// for each page of its longest chapter; the pressed pictures, never drawn, not at all.
TEST_F(SelTreeScreenTest, OnlyThePagePicturesTheTreeShowsAreReportedMissing) {
  // Leaves out the arrow pictures and the first four page buttons, normal and lit, plus two
  // pressed pictures.
  for (const char* page : {"PG_L", "PG_R", "PG_P1", "PG_P2", "PG_P3", "PG_P4"}) {
    left_out.insert(page);
    left_out.insert(std::string(page) + "_ONM");
  }
  left_out.insert({"ST_EXIT_CLICK", "CP01_CLICK"});
  const struct {
    const char* what;
    std::string tree;
    std::vector<std::string> reported;
  } cases[] = {
      {"three pages",
       kTree,
       {"GRA:PG_L がない", "GRA:PG_L_ONM がない", "GRA:PG_R がない", "GRA:PG_R_ONM がない",
        "GRA:PG_P1 がない", "GRA:PG_P1_ONM がない", "GRA:PG_P2 がない", "GRA:PG_P2_ONM がない",
        "GRA:PG_P3 がない", "GRA:PG_P3_ONM がない"}},
      {"no pages", "#RULE_ETC\n●1,0,0,C,CH1\n○1,0,0,N,ND1\n", {}},
  };
  // kTree's longest chapter has three pages, so PG_P4 goes unreported and the pressed pictures are
  // never reported; a tree without page breaks reports nothing. Reports are compared in the order
  // they were raised.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InstallReached(c.tree);
    OpenSelTree("");
    EXPECT_EQ(reports, c.reported);
    // Closed so that the next case opens from nothing.
    CloseSelTree();
  }
}

// Every picture the screen held is released: its handles name nothing afterwards, also those of
// an opening that was not closed before the next.
TEST_F(SelTreeScreenTest, FiftyOpeningsAndClosingsLeaveNoPictureAlive) {
  InstallReached();
  std::vector<ImagePair> held;
  // Copies every handle pair the screen holds at that moment, all page pictures included.
  auto take = [&held] {
    SelTreeImages& images = gSelTreeImages;
    for (const ImagePair* pair :
         {&images.level, &images.lit, &images.clicked, &images.mask, &images.exit, &images.exit_lit,
          &images.exit_clicked, &images.left, &images.left_lit, &images.right, &images.right_lit}) {
      held.push_back(*pair);
    }
    for (const ImagePair& pair : images.pages) held.push_back(pair);
    for (const ImagePair& pair : images.pages_lit) held.push_back(pair);
  };
  for (int i = 0; i < 50; ++i) {
    OpenSelTree("");
    take();
    ClickAt(kNodeX, Row(100));
    take();
    ClickAt(kNodeX, Row(100));
    take();
    // Every tenth round opens again at level 2 without closing, so the handles of the replaced
    // opening must be released too.
    if (i % 10 == 0) OpenSelTree("");  // opened again without closing
    take();
    CloseSelTree();
  }
  size_t live = 0;
  for (const ImagePair& pair : held) {
    // Each taken handle was loaded, so the count below is about release and not about pictures
    // that were never loaded.
    ASSERT_NE(pair.image, -1);
    ASSERT_NE(pair.graph, -1);
    // A released handle no longer answers a size query with 0; any handle that does counts as
    // live.
    live += GetSoftImageSize(pair.image, nullptr, nullptr) == 0;
    live += GetGraphSize(pair.graph, nullptr, nullptr) == 0;
  }
  EXPECT_EQ(live, 0u);
}

}  // namespace
