/*
 * Checks click maps, where a CLICKMAP picks an option by clicking areas read from a "_MAP" section
 * named after it. MakeClickMap assembles the script with B shown only while V1 is 1. Open installs
 * it with flat pictures and the section's lines, then runs to the yield. Tests cover area
 * placement for plain, part, masked and three-state maps, hover fading, objects blended into the
 * base, what a choice leaves in the background, and reports for extra lines, missing pictures and
 * missing sections.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../choice_fixture.h"
#include "platform/draw.h"
#include "platform/graph.h"
#include "stage/images/screen_capture.h"
#include "stage/layers/layer_records.h"
#include "ui/choice/choice_input.h"
#include "ui/choice/click_map.h"
#include "ui/save/save_rings.h"

namespace {

constexpr uint16_t kV1 = 1;
constexpr uint32_t kBase = 0xFF000080u;
constexpr uint32_t kHover = 0xFFFF8000u;
constexpr uint32_t kMask = 0xFF00FF00u;
constexpr uint32_t kPart1 = 0xFF112233u;
constexpr uint32_t kPart2 = 0xFF445566u;
// Flat single-colour pictures, so a drawn or blended pixel names the picture it came from.
const std::vector<FlatPicture> kPictures = {
    {"MAPBASE", 800, 600, kBase}, {"MAPHOVER", 800, 600, kHover}, {"MAPMASK", 800, 600, kMask},
    {"P1", 50, 30, kPart1},       {"P2", 40, 20, kPart2},         {"N", 30, 30, 0xFF000001u},
    {"H", 30, 30, 0xFF000002u},   {"S", 30, 30, 0xFF000003u},     {"OBJPIC", 5, 5, 0xFFFFFFFFu}};

// CLICKMAP name with options A, B (shown while V1 = 1), C and, when asked, CANCEL; each body
// marks its digit (CANCEL 4), and 9 follows the block.
ScriptAssembler MakeClickMap(const std::string& name, int options = 3, bool cancel = false) {
  ScriptAssembler s;
  s.ClickMap(name, options + (cancel ? 1 : 0));
  for (int i = 0; i < options; ++i) {
    // Options past the third are named O plus their index, and their bodies mark 5.
    s.Option(i < 3 ? std::string(1, static_cast<char>('A' + i)) : "O" + std::to_string(i),
             i == 1 ? Compare(kV1, kEq, 1) : ScriptBytes{});
    Mark(s, i < 3 ? i + 1 : 5);
  }
  if (cancel) {
    s.Option("CANCEL");
    Mark(s, 4);
  }
  s.EndChoice();
  Mark(s, 9);
  s.End();
  return s;
}

// Each area line starts with a flag, where * fades and 0 does not, followed by x1, y1, x2, y2; a
// sixth and seventh field give where the hover look is taken from.
const std::vector<std::string> kHoverMap = {
    ":HOVER",
    "GRA:MAPBASE,MAPHOVER",
    "*,10,10,110,60",         // A
    "0,200,10,300,60",        // B, hidden
    "0,400,10,500,60,0,300",  // C, its look taken from (0, 300)
    ":OTHER",
    "0,1,1,2,2"};

class ClickMapTest : public ChoiceTest {
 protected:
  void Open(const std::string& name, const std::vector<std::string>& lines, int options = 3,
            bool cancel = false) {
    Install(MakeClickMap(name, options, cancel), kPictures, lines);
    RunToYield();
  }
  static const ChoiceButton& Area(int i) { return gChoiceButtons.buttons[static_cast<size_t>(i)]; }
  struct Rect {
    int x1, y1, x2, y2;
    bool operator==(const Rect&) const = default;
  };
  static Rect RectOf(int i) { return {Area(i).x1, Area(i).y1, Area(i).x2, Area(i).y2}; }
  // Draws the whole map before sampling, so each call also moves any fade on by one frame.
  static uint32_t DrawnAt(int x, int y) {
    DrawClickMap();
    return ScreenPixel(x, y);
  }
  // Draws only the still background, to see what a choice left in it.
  static uint32_t BackgroundAt(int x, int y) {
    ClearDrawScreen();
    DrawGraph(0, 0, gBackgroundImages.still.graph, 0);
    return ScreenPixel(x, y);
  }
};

TEST_F(ClickMapTest, HoverAreasFollowTheirShownOptions) {
  Open("hover", kHoverMap);
  ASSERT_EQ(gSceneMode, kSceneClickMap);
  ASSERT_EQ(gChoiceButtons.count, 2) << "B's line is skipped, C's keeps its own";
  EXPECT_EQ(RectOf(0), (Rect{10, 10, 110, 60}));
  EXPECT_EQ(RectOf(1), (Rect{400, 10, 500, 60}));
  // Without hover fields an area takes its look from its own top-left corner.
  EXPECT_EQ(Area(0).hover_x, 10);
  EXPECT_EQ(Area(0).hover_y, 10);
  EXPECT_EQ(Area(1).hover_y, 300);
  EXPECT_TRUE(gClickMapImages.areas[0].fades);
  EXPECT_FALSE(gClickMapImages.areas[1].fades);
  EXPECT_TRUE(ClickMapHasBaseImage());
  // With no transition field the map uses transition 1 and starts an effect.
  EXPECT_EQ(gClickMapImages.transition, 1);
  EXPECT_NE(gEffectRunning, 0);
  gScreenCapture = MakeARGB8ColorSoftImage(800, 600);
  BlendClickMapBase();
  // Blended by the in-memory rule at alpha 255: 0x80 becomes (255 x 0x80) >> 8.
  EXPECT_EQ(GetSoftImagePixels(gScreenCapture, nullptr, nullptr)[0] & 0xFFFFFF, 0x7Fu);
}

// A "*" area fades by c x 16 a frame after the pointer leaves (c = 16 draws as 255); a "0" area
// is drawn once more and goes.
TEST_F(ClickMapTest, AStarAreaFadesOverSixteenFramesAZeroAreaAtOnce) {
  Open("hover", kHoverMap);
  PointAt(20, 20);
  EXPECT_EQ(DrawnAt(20, 20), kHover);
  PointAt(700, 500);
  for (int c = 16; c >= 0; --c) {
    // c = 16 gives 256, which is held to 255; c = 0 draws the plain base.
    int alpha = std::min(255, c * 16);
    EXPECT_EQ(DrawnAt(20, 20), ReferenceBlend(kHover, kBase, alpha / 255.0)) << "c " << c;
  }
  PointAt(450, 20);
  EXPECT_EQ(DrawnAt(450, 20), kHover);
  PointAt(700, 500);
  EXPECT_EQ(DrawnAt(450, 20), kHover) << "drawn once more at c = 16";
  EXPECT_EQ(gClickMapImages.areas[1].fade, 0);
  EXPECT_EQ(DrawnAt(450, 20), kBase);
}

TEST_F(ClickMapTest, PartAreasTakeTheirPartsSize) {
  // Part lines are x, y, part, then the hover's x, y and part. An area takes its part's size, so
  // P1 at 10, 20 reaches 60, 50 and P2 at 500, 60 reaches 540, 80.
  Open("parts",
       {":PARTS", "TYPE,1", "GPARTS:MAPBASE,P1,P2", "10,20,1,300,300,2", "0,0,1", "500,60,2,0,0,0",
        "10,20,30,0,0"},
       4);
  ASSERT_EQ(gChoiceButtons.count, 3);
  EXPECT_EQ(RectOf(0), (Rect{10, 20, 60, 50}));
  EXPECT_EQ(RectOf(1), (Rect{500, 60, 540, 80}));
  EXPECT_EQ(RectOf(2), (Rect{10, 20, 10, 20})) << "part 30 is outside the parts";
  EXPECT_TRUE(Reported("部品の番号が範囲外: 30"));
  PointAt(15, 25);
  DrawClickMap();
  EXPECT_EQ(ScreenPixel(10, 20), kPart1);
  EXPECT_EQ(ScreenPixel(505, 65), kPart2);
  EXPECT_EQ(ScreenPixel(305, 305), kPart2) << "the hover part";
  EXPECT_EQ(ScreenPixel(700, 500), kBase);
}

// Places far past any screen are held to it: a part's size added to one does not wrap.
TEST_F(ClickMapTest, PlacesAreHeldToWhatAScreenCanShow) {
  Open("parts",
       {":PARTS", "TYPE,1", "GPARTS:MAPBASE,P1",
        "2147483647,-2147483648,1,-2147483648,2147483647,1"},
       1);
  ASSERT_EQ(gChoiceButtons.count, 1);
  // Each coordinate is held to ±32767 first, and P1's 50 x 30 is added afterwards, giving 32817
  // and -32737 without wrapping.
  EXPECT_EQ(RectOf(0), (Rect{32767, -32767, 32817, -32737}));
  EXPECT_EQ(Area(0).hover_x, -32767);
  EXPECT_EQ(Area(0).hover_y, 32767);
}

TEST_F(ClickMapTest, MaskedAreasShowTheMaskAtOnceAndFadeWithF) {
  // TYPE,2 adds a mask picture; F makes the area fade, and a transition of 0 becomes 4.
  Open("masked", {":MASKED", "TYPE,2", "GRA:MAPBASE,MAPHOVER,MAPMASK,F,0", "10,10,110,60"});
  ASSERT_EQ(gChoiceButtons.count, 1);
  EXPECT_EQ(gClickMapImages.transition, 4) << "0 gives 4";
  EXPECT_TRUE(gClickMapImages.areas[0].fades);
  EXPECT_EQ(DrawnAt(20, 20), kMask);
  EXPECT_EQ(ScreenPixel(200, 200), kBase);
  PointAt(20, 20);
  EXPECT_EQ(DrawnAt(20, 20), kHover);
}

TEST_F(ClickMapTest, ThreeStateButtonsDrawByState) {
  // TYPE,3 lines give a place, then normal, hover and selected pictures. An area takes its normal
  // picture's 30 x 30, and the 5 after MAPBASE is the transition.
  Open("buttons", {":BUTTONS", "TYPE,3", "GRA:MAPBASE,5", "10,10,N,H,S", "0,0,N", "100,10,N,H"});
  ASSERT_EQ(gChoiceButtons.count, 2);
  EXPECT_EQ(gClickMapImages.transition, 5);
  EXPECT_EQ(RectOf(1), (Rect{100, 10, 130, 40}));
  EXPECT_EQ(DrawnAt(15, 15), 0xFF000001u);
  PointAt(15, 15);
  EXPECT_EQ(DrawnAt(15, 15), 0xFF000002u);
  // With last_chosen set to 1, the first area draws its selected picture.
  gClickMapImages.last_chosen = 1;
  EXPECT_EQ(DrawnAt(15, 15), 0xFF000003u);
  gClickMapImages.last_chosen = 2;  // no selected picture: the hover look
  PointAt(105, 15);
  EXPECT_EQ(DrawnAt(105, 15), 0xFF000002u);
}

TEST_F(ClickMapTest, TheChosenAreaStaysInTheBackgroundACancelLeavesItAsItWas) {
  stage_.AddEffect(0, "SSE03.ogg", 1000);
  for (int buttons : {1, 2}) {
    gVarD[0] = 0;
    Open("hover", kHoverMap, 3, true);
    PointAt(20, 20);
    // 1 is a left press on A; 2 is a right press, which takes CANCEL.
    ConfirmChoice(buttons);
    EXPECT_EQ(gSceneMode, kSceneScript);
    EXPECT_EQ(gClickMapImages.base.image, -1) << "the map's pictures are freed";
    // Only a left press leaves the chosen area's hover look in the background.
    EXPECT_EQ(BackgroundAt(20, 20), buttons == 1 ? kHover : kBase) << buttons;
    EXPECT_EQ(BackgroundAt(200, 200), kBase);
    RunToYield();
    // 19 is A's body followed by the block end; 49 is CANCEL's.
    EXPECT_EQ(Trace(), buttons == 1 ? 19 : 49);
  }
  EXPECT_EQ(SystemSoundsPlayed(), 1) << "only the left press";
}

TEST_F(ClickMapTest, AMapWithoutABaseLeavesTheBackground) {
  int background = MakeGraphOfPixels(800, 600, [](int, int) { return 0xFF123456u; });
  gBackgroundImages.still.graph = background;
  Open("nobase", {":NOBASE", "GRA:,MAPHOVER", "*,10,10,110,60"});
  // An empty first GRA field means no base, so the choice must not replace
  // gBackgroundImages.still.
  EXPECT_FALSE(ClickMapHasBaseImage());
  PointAt(20, 20);
  ConfirmChoice(1);
  EXPECT_EQ(gBackgroundImages.still.graph, background);
}

TEST_F(ClickMapTest, AreaLinesPastTheOptionsOrTheTablesAreReportedOnce) {
  std::vector<std::string> lines = {":MANY", "GRA:MAPBASE,MAPHOVER"};
  // 31 area lines, with x1 counting from 0 to 30, for 30 options.
  for (int i = 0; i < 31; ++i) lines.push_back("0," + std::to_string(i) + ",0,1,1");
  Open("many", lines, 30);
  EXPECT_EQ(gChoiceButtons.count, 29) << "30 lines for 30 options, the second hidden";
  // Because B's line is skipped, the 29th area comes from the 30th line, with x1 29; the 31st line
  // causes the single report.
  EXPECT_EQ(RectOf(28), (Rect{29, 0, 1, 1}));
  EXPECT_EQ(reports.size(), 1u);
  EndClickMap();

  reports.clear();
  // Five lines for three options still give only one report.
  Open("hover", {":HOVER", "0,1,1,2,2", "0,3,3,4,4", "0,5,5,6,6", "0,7,7,8,8", "0,9,9,9,9"});
  EXPECT_EQ(gChoiceButtons.count, 2);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ClickMapTest, ObjectsAreBlendedIntoTheBaseWhenTheirConditionHolds) {
  Open("objects", {":OBJECTS", "GRA:MAPBASE,MAPHOVER", "OBJ:V1=0,OBJPIC,100,100",
                   "OBJ:V1=1,OBJPIC,200,200", "0,1,1,2,2"});
  // Blended by the in-memory rule: (255 - a) x d + a x s, shifted by 8.
  EXPECT_EQ(DrawnAt(102, 102), 0xFFFEFEFEu);
  EXPECT_EQ(ScreenPixel(202, 202), kBase);
}

// Pictures a map names and the title lacks are reported; a field the map leaves empty names none.
TEST_F(ClickMapTest, PicturesTheMapNamesAndTheTitleLacksAreReported) {
  // MAPBASE exists, so only NOHOVER and NOOBJ are reported.
  Open("missing", {":MISSING", "GRA:MAPBASE,NOHOVER,", "OBJ:V1=0,NOOBJ,1,1", "0,1,1,2,2"});
  EXPECT_TRUE(Reported("GRA:NOHOVER がない"));
  EXPECT_TRUE(Reported("GRA:NOOBJ がない"));
  EXPECT_EQ(reports.size(), 2u);
}

TEST_F(ClickMapTest, AMissingSectionIsReportedAndTheScriptGoesOn) {
  Open("nowhere", kHoverMap);
  EXPECT_TRUE(Reported("CMAP nowhereがない"));
  // The script goes on past the block, so the trace is 9.
  EXPECT_EQ(gSceneMode, kSceneScript);
  RunToYield();
  EXPECT_EQ(Trace(), 9);
}

TEST_F(ClickMapTest, AMapAutoSavesOnlyWhileAGameIsPlaying) {
  static int saves = 0;
  // Counts auto saves through the hook; the counter is static so the captureless lambda can reach
  // it.
  gAutoSaveAtChoiceTestHook = [] { ++saves; };
  for (int state : {0, 1}) {
    gSystemVariables[SysPlayState] = state;
    Open("hover", kHoverMap);
    EndClickMap();
  }
  // Only the pass with SysPlayState 1 saves.
  EXPECT_EQ(saves, 1);
  gAutoSaveAtChoiceTestHook = nullptr;
}

}  // namespace
