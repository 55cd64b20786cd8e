/*
 * Tests the character viewer through `CharacterViewerTest`. The tests cover the layout at opening,
 * reports of missing pictures, how the character, body, face and background selectors step, wrap
 * or skip, and the standing-position buttons. They also cover hidden controls, fixed choices,
 * dragging, clicking and scrolling the tall panel, and leaving the viewer. Further tests check the
 * key-count limits, the message file being read again on each frame, the clearing of the story's
 * speaker, the picture-cache ages and the rebuilding of graphs.
 */
#include "extras/viewer/character_viewer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>

#include "character_viewer_fixture.h"
#include "common/message_state.h"
#include "common/message_window.h"
#include "stage/layers/background_layer.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/sprite_caches.h"

namespace {

using Names = std::vector<std::string>;

TEST_F(CharacterViewerTest, OpeningShowsOnlyTheCentreCharacter) {
  Open(4);
  const CharacterViewer& v = gCharacterViewer;
  EXPECT_EQ(v.axis, 2);
  // Slots 1 and 3 hold 3, the "なし" added after the three CHARA pairs, which is why
  // `character_count` is 4.
  EXPECT_EQ(v.character, (std::array<int32_t, 4>{0, 3, 0, 3}));
  EXPECT_EQ(gViewPage.chara.character_count, 4);
  EXPECT_EQ(gViewPage.chara.characters[3].id.name, Sjis("なし"));
  EXPECT_EQ(State(0).names, (Names{"", "#A_1_A", ""}));
  EXPECT_EQ(gBackgroundName, "BG1");
  // 350 is the 400 layout x minus half of the 100-wide SPRA picture, so the sprite is centred on
  // its position.
  EXPECT_EQ(gSpriteSlots[1].left_x, 400 - 50);
}

// A picture the page draws is reported missing: the selectors' always, a button's where the page
// has its row, the standing-position buttons without a tall panel, the text-window switch and
// window with TEXTWIN; the axis and text groups only once the title holds their first picture.
// The lit item, never drawn, and the window's overlay are not.
TEST_F(CharacterViewerTest, MissingPicturesThePageDrawsAreReported) {
  // Each case leaves out four pictures and expects exactly the listed reports, in order.
  const struct {
    std::set<std::string> left_out;
    Names reported;
  } cases[] = {
      {{"charview_hide_on", "charview_ax_r_on", "charview_text", "charview_help_on"},
       {"GRA:charview_hide_on がない", "GRA:charview_ax_r_on がない"}},
      {{"charview_item_on", "charview_TW2", "charview_text_onm", "charview_help_on"},
       {"GRA:charview_text_onm がない", "GRA:charview_help_on がない"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reported.front());
    // Set before `Open` so the fixture filters these pictures out; `LeaveView` closes the page so
    // the next case opens it anew.
    left_out = c.left_out;
    Open(4);
    EXPECT_EQ(reports, c.reported);
    LeaveView();
  }
}

TEST_F(CharacterViewerTest, SelectorsWrapAndLockedOrEmptyCharactersShowNoPicture) {
  Open(4);
  // The right arrow steps through 0 → 1 → 2 → 3 → 0, and the left arrow from 0 wraps to 3. BOB
  // (1), locked by the unset flag 5, shows no sprite, and neither does "なし" (3).
  std::vector<Row> rows = {Press(121), Press(121), Press(121), Press(121), Press(120)};
  EXPECT_EQ(rows, (std::vector<Row>{{121, 1, 0, 0, 0, {"", "", ""}},
                                    {121, 2, 0, 0, 0, {"", "#C_1_A", ""}},
                                    {121, 3, 0, 0, 0, {"", "", ""}},
                                    {121, 0, 0, 0, 0, {"", "#A_1_A", ""}},
                                    {120, 3, 0, 0, 0, {"", "", ""}}}));
  Press(120);
  Press(120);  // BOB, locked: its name only
  // After two left steps, 3 → 2 → 1 lands on BOB, who shows "？？？" and no sprite.
  EXPECT_EQ(gViewPage.chara.characters[1].id.name, Sjis("？？？"));
  // Only the character row's label holds ink; the body and face labels stay blank because BOB has
  // no bodies or faces.
  EXPECT_TRUE(LabelInked(0));
  EXPECT_FALSE(LabelInked(1));
  EXPECT_FALSE(LabelInked(2));
  // Its body and face counts are 0: the arrows change nothing.
  std::vector<Row> locked = {Press(123), Press(122), Press(125)};
  EXPECT_EQ(locked, (std::vector<Row>{{123, 1, 0, 0, 0, {"", "", ""}},
                                      {122, 1, 0, 0, 0, {"", "", ""}},
                                      {125, 1, 0, 0, 0, {"", "", ""}}}));
}

TEST_F(CharacterViewerTest, MissingSpritesAreSteppedPastOrResetBodyAndFace) {
  Open(4);
  // From body 1 (B2), the face's next choice "#A_2_B" is missing, so it steps on and wraps back to
  // face 0. CARL keeps the previous body 1, which is past his one body, so both body and face fall
  // back to 0. His body selector, with a count of 1, wraps onto the same body.
  std::vector<Row> rows = {
      Press(123),  // ALICE B2 F1
      Press(125),  // "#A_2_B" is missing: the face steps on, back to F1
      Press(121),  // BOB
      Press(121),  // CARL keeps body 2, which he lacks: body and face back to the first
      Press(123),  // one body: the step stays on it
      Press(125),
  };
  EXPECT_EQ(rows, (std::vector<Row>{{123, 0, 1, 0, 0, {"", "#A_2_A", ""}},
                                    {125, 0, 1, 0, 0, {"", "#A_2_A", ""}},
                                    {121, 1, 1, 0, 0, {"", "", ""}},
                                    {121, 2, 0, 0, 0, {"", "#C_1_A", ""}},
                                    {123, 2, 0, 0, 0, {"", "#C_1_A", ""}},
                                    {125, 2, 0, 1, 0, {"", "#C_1_B", ""}}}));
}

TEST_F(CharacterViewerTest, BackgroundsWrapAndStandingPositionsSwitchTheEditedSlot) {
  Open(4);
  // Two GRA pairs, so 127 goes 0 → 1 → 0 and 126 from 0 wraps to 1. 128 makes the first position
  // the edited slot, which holds 3. 130 then switches to the third slot, where two left steps go 3
  // → 2 (CARL) → 1 (BOB).
  std::vector<Row> rows = {Press(127), Press(127), Press(126), Press(128),
                           Press(121), Press(130), Press(120), Press(120)};
  EXPECT_EQ(rows, (std::vector<Row>{{127, 0, 0, 0, 1, {"", "#A_1_A", ""}},
                                    {127, 0, 0, 0, 0, {"", "#A_1_A", ""}},
                                    {126, 0, 0, 0, 1, {"", "#A_1_A", ""}},
                                    {128, 3, 0, 0, 1, {"", "#A_1_A", ""}},
                                    {121, 0, 0, 0, 1, {"#A_1_A", "#A_1_A", ""}},
                                    {130, 3, 0, 0, 1, {"#A_1_A", "#A_1_A", ""}},
                                    {120, 2, 0, 0, 1, {"#A_1_A", "#A_1_A", "#C_1_A"}},
                                    {120, 1, 0, 0, 1, {"#A_1_A", "#A_1_A", ""}}}));
  // Background 1 is the second GRA pair, SEA,BG2.
  EXPECT_EQ(gBackgroundName, "BG2");
  // The current position's button does not answer.
  PointAt(Where(130).first, Where(130).second);
  EXPECT_EQ(gViewScreen.hovered, 0);
}

TEST_F(CharacterViewerTest, OneBodyRowShowsNoArrowsButItsPlacesStillStep) {
  Open(4);
  Press(121);
  Press(121);  // CARL: one body, two faces
  DrawView();
  // In CARL's one-body row (y 140–170) no arrows are drawn, while the face row below (y 180–210)
  // has them.
  EXPECT_NE(ScreenPixel(610, 150), kArrow);
  EXPECT_NE(ScreenPixel(770, 150), kArrow);
  EXPECT_EQ(ScreenPixel(610, 190), kArrow);
  // The arrow that is not drawn still answers at its place; with one body, the step wraps back to
  // 0.
  EXPECT_EQ(Press(122), (Row{122, 2, 0, 0, 0, {"", "#C_1_A", ""}}));
  DrawView();
  EXPECT_EQ(ScreenPixel(770, 190), kArrow);
  PointAt(765, 185);
  DrawView();
  // With the pointer over it, the arrow is drawn from its "_on" picture.
  EXPECT_EQ(ScreenPixel(770, 190), kArrowOn);
}

TEST_F(CharacterViewerTest, HiddenControlsAnswerNoSelectorUntilAClickShowsThem) {
  Open(4);
  // (665, 505) is inside HIDE:660,500,710,530.
  PointAt(665, 505);
  HandleViewClick(1);  // HIDE
  EXPECT_EQ(gViewScreen.controls_hidden, 1);
  PointAt(605, 105);
  EXPECT_EQ(gViewScreen.hovered, 0);
  PointAt(650, 310);
  EXPECT_EQ(gViewScreen.hovered, 0) << "nor the text-window switch";
  // The click only shows the controls again; it does not reach the text-window switch under the
  // pointer.
  HandleViewClick(1);
  EXPECT_EQ(gViewScreen.controls_hidden, 0);
  EXPECT_EQ(gCharacterViewer.text_window_shown, 0);
  EXPECT_EQ(Press(131).code, 131);
  EXPECT_EQ(gCharacterViewer.text_window_shown, 1);
}

TEST_F(CharacterViewerTest, FixedChoicesWinAndOnesBeyondTheirListsAreReportedAndSelectable) {
  Open(5);
  // CHR_FIX 0,2,0,9: the character free, body 2 fixed, the face free, background 9 beyond two.
  EXPECT_EQ(gViewPage.chara.fixed, (std::array<int32_t, 4>{0, 2, 0, 0}));
  EXPECT_TRUE(Reported("CHR_FIX"));
  // View 5 has one standing position, so the only slot is 0, and the fixed body 2 shows "#A_2_A".
  EXPECT_EQ(gCharacterViewer.axis, 0);
  EXPECT_EQ(State(0).names, (Names{"#A_2_A"}));
  PointAt(605, 145);
  EXPECT_EQ(gViewScreen.hovered, 0) << "the fixed body row is not shown";
  EXPECT_EQ(Press(127).background, 1);
  EXPECT_EQ(Press(125).names, (Names{"#A_2_A"})) << "#A_2_B is missing";
}

// The panel range is 600 − 1800 = −1200 to 0.
TEST_F(CharacterViewerTest, TallPanelClicksDragAndWheel) {
  Open(6);
  const CharacterViewer& v = gCharacterViewer;
  EXPECT_EQ(v.panel_height, 1800);
  Press(135);
  EXPECT_EQ(v.panel_offset, -1200);
  Press(132);
  EXPECT_EQ(v.panel_offset, 0);
  Press(136);
  EXPECT_EQ(v.scroll_state, kPanelScrollArmed);
  // (300, 305) is 5 pixels from the press at (300, 300), which is not yet far enough to start a
  // drag.
  PointAt(300, 305);  // within 5 pixels: no drag yet
  EXPECT_EQ(v.scroll_state, kPanelScrollArmed);
  EXPECT_EQ(v.panel_offset, 0);
  PointAt(300, 150);
  EXPECT_EQ(v.scroll_state, kPanelScrollDragging);
  // `DraggedPanelOffset(150, 600, 1800)` gives −1200 × (600 − 150) / 600 = −900.
  EXPECT_EQ(v.panel_offset, -900);
  PointAt(300, 0);
  EXPECT_EQ(v.panel_offset, -1200);
  // Once the drag ends, pointer moves no longer change the offset; the point is only hit-tested.
  EndViewScroll();
  PointAt(300, 600);
  EXPECT_EQ(v.panel_offset, -1200);
  EXPECT_EQ(gViewScreen.hovered, 135);

  struct Step {
    int delta;
    int32_t offset;
  };
  // Each wheel step moves 100 pixels and is held inside −1200 to 0, so a further step down from
  // −1200 keeps −1200.
  const Step steps[] = {{1, -1100}, {1, -1000}, {-1, -1100}, {-1, -1200}, {-1, -1200}};
  for (const Step& step : steps) {
    gWheelDelta = step.delta;
    HandleViewWheel();
    EXPECT_EQ(v.panel_offset, step.offset);
  }
  // Twelve steps up would reach 0; the thirteenth stays there.
  for (int i = 0; i < 13; ++i) {
    gWheelDelta = 1;
    HandleViewWheel();
  }
  EXPECT_EQ(v.panel_offset, 0);
}

TEST_F(CharacterViewerTest, ACompositeBackgroundShowsWithItsParts) {
  gBackgroundDefs = {"#BGWITHPART", "BG1", "BGPART,100,50"};
  Open(5, {"GRA:PLACE,#BGWITHPART"});
  DrawView();
  // BGPART (100 × 100) placed at 100,50 covers (150, 100) but not (50, 20), where BG1 shows.
  EXPECT_EQ(ScreenPixel(150, 100), kBgPart);
  EXPECT_EQ(ScreenPixel(50, 20), kBg1);
}

TEST_F(CharacterViewerTest, LeavingRestoresTheBackgroundAndRemovesTheCharacters) {
  // The stage shows BG2 before the viewer opens.
  LoadBackground("BG2", -1);
  Open(4);
  // (605, 505) is inside EXIT:600,500,650,530.
  PointAt(605, 505);
  HandleViewClick(1);  // EXIT
  EXPECT_EQ(gSceneMode, kSceneScript);
  EXPECT_EQ(gCharacterViewer.images[kCvLeft].image, -1);
  EXPECT_EQ(gSpriteCount, 0);
}

}  // namespace

namespace {

TEST_F(CharacterViewerTest, FortyCharactersAndNoneMakeFortyOneAndPairsBeyondAreReported) {
  // Builds "KEY:N0,C,N1,C,…" with `n` pairs.
  auto pairs = [](const char* key, int n) {
    std::string line = std::string(key) + ":";
    for (int i = 0; i < n; ++i)
      line += (i ? "," : "") + std::string("N") + std::to_string(i) + ",C";
    return line;
  };
  Install({":VIEW_0", "{", "}", ":VIEW_7", "{", "TYPE:4", "SET:1", "AXIS_BTN:0,60,120,540,50,40",
           pairs("CHARA", 41), pairs("GRA", 31), "}", pairs("BODY", 31), pairs("FACE", 30), "}"},
          {});
  OpenView(7);
  const ViewCharacterKeys& chara = gViewPage.chara;
  // Forty of the 41 CHARA pairs are kept, and "なし" takes the 41st place. GRA and BODY keep 30 of
  // their 31 pairs, and FACE's 30 all fit.
  EXPECT_EQ(chara.character_count, 41);
  EXPECT_EQ(chara.characters[39].id.name, "N39");
  EXPECT_EQ(chara.characters[40].id.name, Sjis("なし"));
  EXPECT_EQ(chara.characters[0].body_count, 30);
  EXPECT_EQ(chara.characters[0].face_count, 30);
  EXPECT_EQ(chara.background_count, 30);
  // The first pair dropped is named, once a line: CHARA's 41st, GRA's and BODY's 31st.
  auto count = [this](const std::string& name) {
    return std::count_if(reports.begin(), reports.end(), [&](const std::string& report) {
      return report.find(name) != std::string::npos;
    });
  };
  // N40 is dropped only from CHARA, while N30 is dropped from both GRA and BODY. N31, one of
  // CHARA's kept forty, appears in no report.
  EXPECT_EQ(count("N40"), 1);
  EXPECT_EQ(count("N30"), 2);
  EXPECT_EQ(count("N31"), 0);
}

}  // namespace

namespace {

// The message file rewritten between frames while the text window shows.
TEST_F(CharacterViewerTest, EachFrameOfTheTextWindowShowsTheFileAsLastWritten) {
  // The access time is left alone (UTIME_OMIT), and the modification time is set to one fixed
  // second plus `nanoseconds`, so each rewrite is newer than the last within the same second.
  auto write = [this](const std::string& utf8, long nanoseconds) {
    std::string bytes = Sjis(utf8);
    stage_.AddFile("メッセージ.txt", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    timespec times[2] = {{0, UTIME_OMIT}, {1'700'000'000, nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, (stage_.Path() / "メッセージ.txt").c_str(), times, 0), 0);
  };
  using Lines = std::vector<std::string>;
  write("ミナ\nア", 0);
  Open(4);
  EXPECT_EQ(gCharacterViewer.message_lines, Lines{Sjis("ア")});
  Press(131);
  write("ミナ\nイ", 100'000'000);
  // Each frame reads the file again while the text window is shown.
  DrawView();
  EXPECT_EQ(gCharacterViewer.message_lines, Lines{Sjis("イ")});
  write("ミナ\nウ", 200'000'000);
  DrawView();
  EXPECT_EQ(gCharacterViewer.message_lines, Lines{Sjis("ウ")});
  std::filesystem::remove(stage_.Path() / "メッセージ.txt");
  DrawView();
  // With the file removed, the three help lines show.
  EXPECT_EQ(gCharacterViewer.message_lines.size(), 3u) << "the help";
  // This press hides the text window again.
  Press(131);
  write("ミナ\nエ", 300'000'000);
  DrawView();
  EXPECT_EQ(gCharacterViewer.message_lines.size(), 3u) << "not read while the window is hidden";
}

}  // namespace

namespace {

// A name the story left in the message window's canvas stays out of the viewer's window.
TEST_F(CharacterViewerTest, TheStorysLastSpeakerIsClearedWhenTheViewerOpens) {
  std::string text = Sjis("ミナ\nア");
  stage_.AddFile("メッセージ.txt", std::vector<uint8_t>(text.begin(), text.end()));
  // The canvas is filled opaque white and a speaker name is set, so the test can see `Open` clear
  // both.
  ImagePair& canvas = gTextWindowImages.name_canvas;
  canvas.image = MakeARGB8ColorSoftImage(200, 40);
  FillSoftImage(canvas.image, 255, 255, 255, 255);
  gSpeakerName = Sjis("ベン");
  Open(4);
  int width = 0;
  int height = 0;
  const uint32_t* pixels = GetSoftImagePixels(canvas.image, &width, &height);
  EXPECT_EQ(std::count_if(pixels, pixels + width * height, [](uint32_t p) { return p >> 24; }), 0);
  EXPECT_EQ(gSpeakerName, "");
  EXPECT_EQ(gCharacterViewer.message_lines, std::vector<std::string>{Sjis("ア")});
}

TEST_F(CharacterViewerTest, DrawingKeepsTheShownPicturesInUseAsTheStageDoes) {
  Open(6);
  // `images[0]` is the base picture and `images[1]` a part of "#T_1_A". Ages start at 1, so a draw
  // must raise them.
  LayerPicture& base = gSpriteCaches.bases[static_cast<size_t>(gSpriteSlots[0].images[0])];
  LayerPicture& part = gSpriteCaches.parts[static_cast<size_t>(gSpriteSlots[0].images[1])];
  base.age = 1;
  part.age = 1;
  DrawView();
  EXPECT_EQ(base.age, 4);
  EXPECT_EQ(part.age, 8);
}

TEST_F(CharacterViewerTest, RebuildMakesTheGraphsAndShowsTheChoiceAgain) {
  Open(4);
  Press(127);
  // Label 3 is the background row, which the press on 127 has just changed to BG2.
  int label = gCharacterViewer.labels[3].graph;
  int dark = gCharacterViewer.images[kCvDark].graph;
  BuildViewGraphs();
  EXPECT_NE(gCharacterViewer.labels[3].graph, label);
  EXPECT_NE(gCharacterViewer.images[kCvDark].graph, dark);
  EXPECT_GE(gCharacterViewer.images[kCvDark].graph, 0);
  EXPECT_EQ(gBackgroundName, "BG2");
  EXPECT_EQ(gSpriteSlots[1].image_count, 1);
  DrawView();
  // CHR_DARK:0,0,0,128 lays black at half opacity, halving each of BG2's channels: 0x40, 0x50 and
  // 0x60 become 0x20, 0x28 and 0x30.
  EXPECT_EQ(ScreenPixel(10, 590), 0xFF202830u) << "BG2 (40 50 60) under the half-dark layer";
}

}  // namespace
