/*
 * Exercises hit-testing, enabling and clicking of the quick buttons placed under a window at (100,
 * 200). Each test moves gMouseX and gMouseY, calls HitTestQuickButtons or ClickQuickButton, and
 * reads gQuickButtons.hovered, button states or the screens opened. Conditions are globals, so a
 * test restores what its earlier steps changed before relying on them.
 */
#include "ui/window/quick_buttons.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../message_window_fixture.h"
#include "core/input/input_globals.h"
#include "ui/choice/click_map.h"

namespace {

// Buttons 1..8 and 11 of 10 x 10 pixels in a row 20 pixels apart at y 5 of a window at
// (100, 200); only button 1 has an "on" picture.
class QuickButtonsTest : public MessageWindowTest {
 protected:
  // Buttons 9 and 10 get no pictures and so load absent.
  void SetUp() override {
    std::vector<FlatPicture> pictures;
    for (int n = 1; n <= 8; ++n) {
      std::string stem = "SYS_QB0" + std::to_string(n);
      pictures.push_back({stem + "A", 10, 10, 0xFF000000u + n});
      pictures.push_back({stem + "B", 10, 10, 0xFF000100u + n});
    }
    pictures.push_back({"SYS_QB11A", 10, 10, 0xFF00000Bu});
    pictures.push_back({"SYS_QB11B", 10, 10, 0xFF00010Bu});
    pictures.push_back({"SYS_QB01C", 10, 10, 0xFF010000u});
    pictures.push_back({"SYS_QB_ON", 10, 10, 0xFF020000u});
    StartWindow(pictures);
    for (int n = 1; n <= 16; ++n) {
      gConfig[52 + n] = (n - 1) * 20;
      gConfig[68 + n] = 5;
    }
    gSystemVariables[SysWindowX] = 100;
    gSystemVariables[SysWindowY] = 200;
    // The last line counts as read, so read-only skipping does not turn off button 1.
    gSystemVariables[SysLastLineRead] = 1;
    LoadQuickButtons();
  }

  // Moves the pointer over button n's top-left pixel and hit-tests.
  static int HoverOver(int n) {
    // Button n's cell starts at 100 + (n - 1) * 20 across and 205 down; button 3's is (140, 205).
    // The result is 0 when nothing is hovered.
    gMouseX = 100 + (n - 1) * 20;
    gMouseY = 205;
    HitTestQuickButtons();
    return gQuickButtons.hovered;
  }
};

TEST_F(QuickButtonsTest, ButtonsWithoutTheirNormalPictureAreAbsent) {
  EXPECT_EQ(QuickButtonAt(1).state, kQuickButtonNormal);
  EXPECT_EQ(QuickButtonAt(1).width, 10);
  EXPECT_NE(QuickButtonAt(1).pictures[kQuickButtonOn].image, -1);
  EXPECT_EQ(QuickButtonAt(2).pictures[kQuickButtonOn].image, -1);
  EXPECT_EQ(QuickButtonAt(9).state, kQuickButtonAbsent);
  gMouseX = 100 + 8 * 20;  // button 9's cell
  gMouseY = 205;
  HitTestQuickButtons();
  EXPECT_EQ(gQuickButtons.hovered, 0);
}

TEST_F(QuickButtonsTest, EdgesOfAButtonCountFromItsCornerAndStopBeforeItsSize) {
  struct Point {
    int x, y, hovered;
  };
  // Button 2 covers x 120..129 and y 205..214: the corner is inside, the corner plus size is
  // outside. The last point lands in button 1, which is why it ends hovered.
  for (Point p : std::vector<Point>{{120, 205, 2},
                                    {129, 214, 2},
                                    {130, 205, 0},
                                    {125, 215, 0},
                                    {125, 204, 0},
                                    {109, 210, 1}}) {
    gMouseX = p.x;
    gMouseY = p.y;
    HitTestQuickButtons();
    EXPECT_EQ(gQuickButtons.hovered, p.hovered) << p.x << "," << p.y;
  }
  EXPECT_EQ(QuickButtonAt(1).state, kQuickButtonHovered);
}

TEST_F(QuickButtonsTest, OnScreenPlacementIgnoresTheWindowPosition) {
  // With on-screen placement the window position is not added, so button 3 sits at (40, 5) and
  // (41, 6) hits it.
  gConfig[52] = 1;
  gMouseX = 41;
  gMouseY = 6;
  HitTestQuickButtons();
  EXPECT_EQ(gQuickButtons.hovered, 3);
}

// One row of the enable table: a setup changing one condition and the hovered result for each of
// buttons 1..8, 0 where disabled.
struct EnableCase {
  const char* name;
  std::function<void()> setup;
  std::vector<int> hovered;  // for buttons 1..8 in turn
};

TEST_F(QuickButtonsTest, EnableRules) {
  // Save control 1 turns off 5 and 7; save control 2, no game or a replay turn off 5..8; an unread
  // line with read-only skipping turns off button 1 alone.
  const std::vector<EnableCase> cases = {
      {"in play", [] {}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"no saving (S0 = 1)",
       [] { gSystemVariables[SysSaveControl] = 1; },
       {1, 2, 3, 4, 0, 6, 0, 8}},
      {"neither saving nor loading (S0 = 2)",
       [] { gSystemVariables[SysSaveControl] = 2; },
       {1, 2, 3, 4, 0, 0, 0, 0}},
      {"no game (S1 = 0)", [] { gSystemVariables[SysPlayState] = 0; }, {1, 2, 3, 4, 0, 0, 0, 0}},
      {"a replay never hits 5..8",
       [] { gSystemVariables[SysPlayState] = kReplay; },
       {1, 2, 3, 4, 0, 0, 0, 0}},
      {"script-forced auto speed (S20)",
       [] { gSystemVariables[SysAutoSpeed] = 3; },
       {0, 0, 0, 0, 0, 0, 0, 0}},
      {"unread line with read-only skipping",
       [] {
         gSystemVariables[SysLastLineRead] = 0;
         gSettings[SettingSkipMode] = 0;
       },
       {0, 2, 3, 4, 5, 6, 7, 8}},
      {"unread line with skipping to unread text",
       [] {
         gSystemVariables[SysLastLineRead] = 0;
         gSettings[SettingSkipMode] = 1;
       },
       {1, 2, 3, 4, 5, 6, 7, 8}},
      {"a running effect", [] { gEffectRunning = 2; }, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"the battle scene", [] { gSceneMode = kSceneBattle; }, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"a choice", [] { gSceneMode = kSceneChoice; }, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"a click map with its base picture",
       [] {
         gSceneMode = kSceneClickMap;
         gClickMapHasBaseImageTestHook = [] { return true; };
       },
       {0, 0, 0, 0, 0, 0, 0, 0}},
      {"a click map without a base picture",
       [] {
         gSceneMode = kSceneClickMap;
         gClickMapHasBaseImageTestHook = [] { return false; };
       },
       {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  // Shared conditions are restored before each case, since a setup sets only its own; the skip
  // setting and click-map hook are not restored here, and the cases that read them set them.
  for (const EnableCase& c : cases) {
    gSystemVariables[SysSaveControl] = 0;
    gSystemVariables[SysPlayState] = 1;
    gSystemVariables[SysAutoSpeed] = 0;
    gSystemVariables[SysLastLineRead] = 1;
    gEffectRunning = 0;
    gSceneMode = kSceneScript;
    c.setup();
    std::vector<int> hovered;
    for (int n = 1; n <= 8; ++n) hovered.push_back(HoverOver(n));
    EXPECT_EQ(hovered, c.hovered) << c.name;
  }
}

TEST_F(QuickButtonsTest, TheEndButtonHiddenInPlayIsNeitherHoveredNorClicked) {
  gSystemVariables[SysPlayState] = 1;
  // In play the end button is neither hovered nor clicked and keeps its normal state.
  EXPECT_EQ(HoverOver(11), 0);
  EXPECT_EQ(QuickButtonAt(11).state, kQuickButtonNormal);
  EXPECT_FALSE(ClickQuickButton(1));
  EXPECT_TRUE(opened().empty());
  gSystemVariables[SysPlayState] = 0;
  EXPECT_EQ(HoverOver(11), 11) << "shown outside a game";
}

TEST_F(QuickButtonsTest, HiddenWindowOrAScreenInFrontLeavesTheStatesAlone) {
  ASSERT_EQ(HoverOver(3), 3);
  // The backlog page-back screen and a hidden window both freeze hit-testing, so button 3 stays
  // hovered over button 5; the backlog list does not.
  gOverlayScreen = kOverlayBacklogPageBack;
  EXPECT_EQ(HoverOver(5), 3);
  gOverlayScreen = kOverlayNone;
  gSystemVariables[SysWindowVisible] = 0;
  EXPECT_EQ(HoverOver(5), 3);
  EXPECT_EQ(QuickButtonAt(3).state, kQuickButtonHovered);
  gOverlayScreen = kOverlayBacklogList;  // the list is not in front of the buttons' state
  gSystemVariables[SysWindowVisible] = 1;
  EXPECT_EQ(HoverOver(5), 5);
}

TEST_F(QuickButtonsTest, SkipAndAutoLightTheirButtonsUnlessHovered) {
  gReadSkip = 1;
  gAutoMode = 4;
  // x 0 lies left of the window, so nothing is hovered and the lit states show: read skip lights
  // button 1, auto mode button 4.
  gMouseX = 0;
  HitTestQuickButtons();
  EXPECT_EQ(QuickButtonAt(1).state, kQuickButtonOn);
  EXPECT_EQ(QuickButtonAt(4).state, kQuickButtonOn);
  // Hovering a lit button replaces its on state; clearing both modes returns them to normal.
  EXPECT_EQ(HoverOver(4), 4);
  EXPECT_EQ(QuickButtonAt(4).state, kQuickButtonHovered);
  gReadSkip = 0;
  gAutoMode = 0;
  gMouseX = 0;
  HitTestQuickButtons();
  EXPECT_EQ(QuickButtonAt(1).state, kQuickButtonNormal);
  EXPECT_EQ(QuickButtonAt(4).state, kQuickButtonNormal);
}

TEST_F(QuickButtonsTest, AClickRunsTheHoveredButtonsAction) {
  // x 140 is button 3's cell; after the click and NoteBacklogList, the backlog is the only screen
  // opened.
  gMouseX = 100 + 2 * 20;
  gMouseY = 205;
  EXPECT_TRUE(ClickQuickButton(1));
  NoteBacklogList();
  EXPECT_EQ(opened(), (std::vector<std::string>{"backlog"}));
  gMouseX = 5;  // between the buttons
  EXPECT_FALSE(ClickQuickButton(1));
  EXPECT_EQ(opened().size(), 1u);
}

TEST_F(QuickButtonsTest, AClickIsNotTakenWhileTheButtonsAreOff) {
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"window hidden", [] { gSystemVariables[SysWindowVisible] = 0; }},
      {"forced effect", [] { gEffectRunning = 1; }},
      {"extras view", [] { gSceneMode = kSceneView; }},
  };
  // Each case restores window, effect and scene, then turns one off; each refuses the click on
  // button 3.
  for (const auto& [name, setup] : cases) {
    gSystemVariables[SysWindowVisible] = 1;
    gEffectRunning = 0;
    gSceneMode = kSceneScript;
    setup();
    gMouseX = 100 + 2 * 20;
    gMouseY = 205;
    EXPECT_FALSE(ClickQuickButton(1)) << name;
  }
  EXPECT_TRUE(opened().empty());
}

TEST_F(QuickButtonsTest, RebuildMakesTheGraphsOfPresentPicturesOnly) {
  QuickButton& button = QuickButtonAt(1);
  const int old_graph = button.pictures[kQuickButtonNormal].graph;
  // Rebuilding gives present pictures new graph ids and leaves absent ones at -1.
  RebuildQuickButtonGraphs();
  EXPECT_NE(button.pictures[kQuickButtonNormal].graph, -1);
  EXPECT_NE(button.pictures[kQuickButtonNormal].graph, old_graph);
  EXPECT_NE(button.pictures[kQuickButtonOn].graph, -1);
  EXPECT_EQ(QuickButtonAt(2).pictures[kQuickButtonOn].graph, -1);
  EXPECT_EQ(QuickButtonAt(9).pictures[kQuickButtonNormal].graph, -1);
}

TEST_F(QuickButtonsTest, OverlayStyleLoadsNoHoverPicturesButTheTwoOverlays) {
  // The overlay style loads the SYS_QB_ON overlay in place of hover pictures; loading again with
  // type 0 brings the hover pictures back.
  gQuickButtonType = 1;
  LoadQuickButtons();
  EXPECT_EQ(QuickButtonAt(1).pictures[kQuickButtonHovered].image, -1);
  EXPECT_NE(gQuickButtons.hover_overlay.graph, -1);
  EXPECT_EQ(gQuickButtons.hover_overlay_2.image, -1);  // not in this title
  gQuickButtonType = 0;
  LoadQuickButtons();
  EXPECT_NE(QuickButtonAt(1).pictures[kQuickButtonHovered].image, -1);
}

}  // namespace
