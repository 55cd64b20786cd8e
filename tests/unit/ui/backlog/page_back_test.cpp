/*
 * Checks page-back through the backlog, where each step shows a stored page in place of the
 * current scene and leaving puts that scene back. The fixture builds a layer stage, a font atlas,
 * the text system variables, three backlog entries and a current scene. Now() reads what is on
 * screen out of the globals into a Shown. Each test drives EnterBacklogPageBack, Wheel,
 * ClickBacklogPageBack or LeaveBacklogPageBack and compares the result with the Shown constants
 * below. A backlog entry holds the text, a background field (a name, then an optional zoom and
 * centre), the speaker followed by voices, and character names ending in the SPR line.
 */
#include "ui/backlog/page_back.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "../../stage/layer_fixture.h"
#include "common/message_state.h"
#include "common/routing.h"
#include "common/sjis.h"
#include "core/config/registry_settings.h"
#include "core/input/input_globals.h"
#include "played_voices.h"
#include "stage/layers/background_layer.h"
#include "stage/layers/face_layer.h"
#include "stage/layers/free_sprites.h"
#include "stage/layers/layer_names.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/standing_sprites.h"
#include "ui/backlog/backlog.h"
#include "ui/font/font_atlas.h"
#include "ui/font/font_atlas_file.h"
#include "ui/font/glyph_entries.h"
#include "ui/message/message_layout.h"
#include "ui/message/message_page.h"
#include "ui/message/speaker_name.h"

namespace {

// Stored into SysBacklogPageColour; every stored page is expected to draw its glyphs in this
// colour, while the current page keeps kCurrentColour.
constexpr uint32_t kPageColour = 0xFF00FF00u;     // S35
constexpr uint32_t kCurrentColour = 0xFFFFFFFFu;  // the page's own

// What page-back shows after a step.
struct Shown {
  std::string background;
  std::vector<std::string> characters;  // positions 0 .. count - 1
  int32_t last_spr_line = 0;
  std::string speaker;  // "" when the plate is hidden
  int32_t glyphs = 0;
  uint32_t colour = 0;
  int32_t zoom_mode = 0;  // S150 as the stage leaves it
  int32_t overlay = 0;
  std::string voices;  // the voices played by this step, joined by ","
  // The defaulted comparison lets EXPECT_EQ compare whole snapshots, and PrintTo below gives gtest
  // a readable dump when two snapshots differ.
  bool operator==(const Shown&) const = default;
};

// gtest finds this overload by argument-dependent lookup; std::dec after the colour keeps the
// later numbers from printing in hex.
void PrintTo(const Shown& s, std::ostream* out) {
  *out << "{bg " << s.background << " chars";
  for (const std::string& name : s.characters) *out << " " << name;
  *out << " line " << s.last_spr_line << " speaker '" << s.speaker << "' glyphs " << s.glyphs
       << " colour " << std::hex << s.colour << std::dec << " S150 " << s.zoom_mode << " overlay "
       << s.overlay << " voices '" << s.voices << "'}";
}

// A game in the script scene over "BG0" with character A (SPR line 40), speaker "今", the face
// "FACE" and a page "今の頁" in white; three stored pages, the newest last:
//   1 "一頁目" over BG1 with A and B (SPR line 17), "ミカ" with the voices v1a and v1b;
//   2 "二頁目\n二行目" over BG2 zoomed (zoom 512 at 100, 200), no speaker, no characters;
//   3 "三頁目" over BG3 with C (SPR line 5), "ユウ" with the voice v3.
class PageBackTest : public LayerTest {
 protected:
  void SetUp() override {
    StartLayers({{"BG0", 8, 6, 0xFF000000},
                 {"BG1", 8, 6, 0xFF100000},
                 {"BG2", 8, 6, 0xFF200000},
                 {"BG3", 8, 6, 0xFF300000},
                 {"A", 4, 4, 0xFFA00000},
                 {"B", 4, 4, 0xFFB00000},
                 {"C", 4, 4, 0xFFC00000},
                 {"FACE", 4, 4, 0xFFF00000}});
    gFontSettings = {};
    gFontSettings.name = Sjis("ＭＳ ゴシック");
    gFontMetrics.base_size = 24;
    gFontMetrics.cell_width = 36;
    gFontMetrics.cell_height = 46;
    // Two bytes for each pixel of a 36 x 46 cell gives 3312 bytes per slot.
    gFontMetrics.slot_bytes = 36 * 46 * 2;
    BuildFontAtlas();
    S(SysCharsPerLine) = 10;
    S(SysTextLines) = 3;
    S(SysCharPitch) = 24;
    S(SysLineHeight) = 30;
    // A play state of 1 marks a game in progress.
    S(SysPlayState) = 1;
    S(SysBacklogPageColour) = static_cast<int32_t>(kPageColour);
    gSceneMode = kSceneScript;
    gOverlayScreen = kOverlayNone;
    // Page 2's "," gives an empty speaker and no voices, and its empty last field gives no
    // characters.
    gBacklog = {{Sjis("一頁目"), "BG1", Sjis("ミカ,v1a,v1b"), "A,B,17"},
                {Sjis("二頁目\n二行目"), "BG2,512,100,200", ",", ""},
                {Sjis("三頁目"), "BG3", Sjis("ユウ,v3"), "C,5"}};
    // Shown last, so this scene is the one page-back must restore.
    ShowCurrentScene();
  }
  void TearDown() override {
    gFontAtlas.Free();
    LayerTest::TearDown();
  }

  static int32_t& S(int cell) { return gSystemVariables[static_cast<size_t>(cell)]; }

  void ShowCurrentScene() {
    LoadBackground("BG0", -1);
    gCharacterNames[0] = "A";
    gSpriteCount = 1;
    ShowSprites(-1);
    gLastSprLine = 40;
    LoadFace("FACE", -1);
    ShowSpeakerName(Sjis("今"), kCurrentColour);
    gPageLines = {Sjis("今の頁")};
    RelayoutLinesInstant(kCurrentColour, gPageLines);
    gTextColour = kCurrentColour;
    // Empties the reports left from building the scene, so the first Now() sees no voices.
    reports.clear();
  }

  Shown Now() {
    Shown shown;
    shown.background = gBackgroundName;
    // std::max turns a negative sprite count into no names at all.
    for (int32_t i = 0; i < std::max(gSpriteCount, 0); ++i) {
      shown.characters.push_back(gCharacterNames[static_cast<size_t>(i)]);
    }
    shown.last_spr_line = gLastSprLine;
    // A hidden plate reads as ""; a name that fails to convert to UTF-8 reads as "?".
    shown.speaker = gNamePlateState == 0 ? "" : SjisToUtf8(gSpeakerName).value_or("?");
    shown.glyphs = gGlyphCount;
    // Only the first glyph's colour is sampled; with no glyphs the colour is 0.
    shown.colour = gGlyphCount > 0 ? static_cast<uint32_t>(gGlyphEntries.colour[0]) : 0;
    shown.zoom_mode = S(SysBackgroundMode);
    shown.overlay = gOverlayScreen;
    // PlayedVoices empties reports, so voices holds only what was played since the previous Now().
    shown.voices = PlayedVoices(reports);
    return shown;
  }

  // Any positive delta steps one page further back and any negative delta steps one page nearer,
  // whatever its size: 120 and 1 each move exactly one page.
  static void Wheel(int delta) {
    gWheelDelta = delta;
    WheelBacklogPageBack();
  }
};

// Fields follow Shown's order. kCurrent shows 3 glyphs for its three-character page, and kPage2
// shows 6 for its two lines of three.
const Shown kCurrent{"BG0", {"A"}, 40, "今", 3, kCurrentColour, 0, kOverlayNone, ""};
const Shown kPage3{"BG3", {"C"}, 5, "ユウ", 3, kPageColour, 0, kOverlayBacklogPageBack, "v3"};
const Shown kPage2{"BG2", {}, 5, "", 6, kPageColour, 2, kOverlayBacklogPageBack, ""};
const Shown kPage1{"BG1", {"A", "B"}, 17, "ミカ", 3, kPageColour, 0, kOverlayBacklogPageBack,
                   "v1a"};

TEST_F(PageBackTest, GoesBackThreePagesNoFurtherAndThreeStepsDownLeave) {
  EXPECT_EQ(Now(), kCurrent);
  // Entering shows the newest entry first and plays its single voice.
  EnterBacklogPageBack();
  EXPECT_EQ(Now(), kPage3);
  EXPECT_EQ(gLayerNames.face, "") << "the face is hidden";
  Wheel(120);
  EXPECT_EQ(Now(), kPage2);
  Wheel(1);
  EXPECT_EQ(Now(), kPage1) << "only the page's first voice";
  // Already on page 1, the oldest, so the position stays at 3 and nothing is replayed.
  Wheel(3);
  EXPECT_EQ(gBacklogPosition, 3) << "a fourth step up does nothing";
  EXPECT_EQ(Now().voices, "");
  Wheel(-1);
  Shown page2_from_above = kPage2;
  page2_from_above.last_spr_line = 17;  // a page without characters keeps the line
  EXPECT_EQ(Now(), page2_from_above);
  Wheel(-120);
  EXPECT_EQ(Now(), kPage3);
  // One step below the newest page leaves page-back, which brings back the face and the current
  // text colour.
  Wheel(-1);
  EXPECT_EQ(Now(), kCurrent);
  EXPECT_EQ(gLayerNames.face, "FACE");
  EXPECT_EQ(gTextColour, kCurrentColour);
}

TEST_F(PageBackTest, LeftClicksStepDownAndARightClickLeavesAtOnce) {
  EnterBacklogPageBack();
  Wheel(1);
  Wheel(1);
  // Called only to empty the reports.
  Now();
  ClickBacklogPageBack(1);
  EXPECT_EQ(Now().background, "BG2");
  ClickBacklogPageBack(1);
  EXPECT_EQ(Now(), kPage3);
  ClickBacklogPageBack(1);
  EXPECT_EQ(Now(), kCurrent);
  EnterBacklogPageBack();
  Wheel(1);
  Now();
  // A right click leaves from any depth.
  ClickBacklogPageBack(2);
  EXPECT_EQ(Now(), kCurrent);
}

TEST_F(PageBackTest, SkipModeEndsWithPageBack) {
  EnterBacklogPageBack();
  gSkipMode = 1;
  S(SysSkipCopy) = 1;
  // Leaving by right click also clears skip mode and its copy in SysSkipCopy.
  ClickBacklogPageBack(2);
  EXPECT_EQ(gSkipMode, 0);
  EXPECT_EQ(S(SysSkipCopy), 0);
}

TEST_F(PageBackTest, OnlyInTheScriptChoiceAndClickMapScenes) {
  // Entry is refused in these scenes, so the overlay stays at none.
  for (int32_t scene : {kSceneHalted, kSceneBattle, kSceneView, kSceneTitle}) {
    gSceneMode = scene;
    EnterBacklogPageBack();
    EXPECT_EQ(gOverlayScreen, kOverlayNone) << scene;
  }
  for (int32_t scene : {kSceneScript, kSceneChoice, kSceneClickMap}) {
    gSceneMode = scene;
    EnterBacklogPageBack();
    EXPECT_EQ(gOverlayScreen, kOverlayBacklogPageBack) << scene;
    // Left again, so each scene in the loop starts from outside page-back.
    LeaveBacklogPageBack();
  }
}

TEST_F(PageBackTest, AZoomedCurrentBackgroundComesBackZoomed) {
  // Mode 1 with zoom 384; loading the background turns this into mode 2.
  S(SysBackgroundMode) = 1;
  S(SysBackgroundZoom) = 384;
  LoadBackground("BG0", -1);
  ASSERT_EQ(S(SysBackgroundMode), 2);
  // Page 3 is unzoomed, so entering clears the mode. Leaving must restore both the mode and the
  // zoom, and rebuild the zoomed image.
  EnterBacklogPageBack();
  EXPECT_EQ(S(SysBackgroundMode), 0) << "the unzoomed page clears the zoom";
  Wheel(-1);
  EXPECT_EQ(S(SysBackgroundMode), 2);
  EXPECT_EQ(S(SysBackgroundZoom), 384);
  EXPECT_NE(gBackgroundImages.zoom.graph, -1);
}

TEST_F(PageBackTest, APageShownZoomedOverAnUnzoomedBackgroundIsCleared) {
  EnterBacklogPageBack();
  // One step shows page 2, whose background field sets mode 2, zoom 512 and the centre 100, 200.
  Wheel(1);
  EXPECT_EQ(S(SysBackgroundMode), 2);
  EXPECT_EQ(S(SysBackgroundZoom), 512);
  EXPECT_EQ(S(SysBackgroundCentreX), 100);
  EXPECT_EQ(S(SysBackgroundCentreY), 200);
  ClickBacklogPageBack(2);
  EXPECT_EQ(S(SysBackgroundMode), 0) << "set to 3, which the background clears";
  EXPECT_EQ(gBackgroundImages.zoom.graph, -1);
}

TEST_F(PageBackTest, AnEmptyBacklogShowsTheCurrentPageAndTheFirstStepDownLeaves) {
  // With nothing stored, entering keeps the current page on screen but still opens the overlay,
  // and a step up still moves the position to 1.
  gBacklog.clear();
  EnterBacklogPageBack();
  Shown open = kCurrent;
  open.overlay = kOverlayBacklogPageBack;
  EXPECT_EQ(Now(), open);
  Wheel(1);
  EXPECT_EQ(gBacklogPosition, 1);
  Wheel(-1);
  EXPECT_EQ(Now(), kCurrent);
}

TEST_F(PageBackTest, NamesPastTheFifthAreLeftOutAndTheNumberStillRead) {
  // Seven names and then 23: only the first five are placed, and the trailing number is still read
  // as the SPR line.
  gBacklog = {{"x", "BG1", ",", "A,B,C,A,B,C,A,23"}};
  // A marker in slot 5 shows that the sixth name is written nowhere.
  gCharacterNames[5] = "KEPT";
  EnterBacklogPageBack();
  const Shown shown = Now();
  EXPECT_EQ(shown.characters, (std::vector<std::string>{"A", "B", "C", "A", "B"}));
  EXPECT_EQ(shown.last_spr_line, 23);
  EXPECT_EQ(gCharacterNames[5], "KEPT");
  LeaveBacklogPageBack();
  EXPECT_EQ(Now(), kCurrent);
}

TEST_F(PageBackTest, FreelyPlacedCharactersComeBackInTheirPlaces) {
  // Slots 0 and 7 hold freely placed characters, with slot 0 at alpha 128. Leaving must restore
  // the names, the positions, the alpha and each slot's cached base image.
  PlaceCharacter(0, "A", 30, 40);
  PlaceCharacter(7, "B", 10, 20);
  SetCharacterAlpha(0, 128);
  ASSERT_EQ(gSpriteCount, kFreePlacement);
  const SpriteSlot placed = gSpriteSlots[0];
  EnterBacklogPageBack();
  EXPECT_EQ(Now().characters, std::vector<std::string>{"C"});
  Wheel(-1);
  EXPECT_EQ(gSpriteCount, kFreePlacement);
  EXPECT_EQ(gCharacterNames[0], "A");
  EXPECT_EQ(gCharacterNames[7], "B");
  EXPECT_EQ(gSpriteSlots[0].left_x, placed.left_x);
  EXPECT_EQ(gSpriteSlots[0].top_y, placed.top_y);
  EXPECT_EQ(gSpriteSlots[0].centre_x, placed.centre_x);
  EXPECT_EQ(gSpriteSlots[0].alpha, 128);
  for (int slot : {0, 7}) {
    const int32_t base = gSpriteSlots[static_cast<size_t>(slot)].images[0];
    ASSERT_GE(base, 0) << slot;
    EXPECT_EQ(gSpriteCaches.bases[static_cast<size_t>(base)].name, gCharacterNames[slot]) << slot;
  }
}

TEST_F(PageBackTest, HidingTheFaceGivesTheTextItsWidthUnlessThePitchIsZero) {
  // With the face set to shrink the text, hiding the face on entry recomputes the line from the
  // text area width and the pitch; here the test expects 24 characters per line and a text start
  // of 0.
  gFaceConfig.shrinks_text = 1;
  gConfig[CfgTextAreaWidth] = 600;
  gConfig[CfgCharPitch] = 24;
  LoadFace("FACE", -1);
  EnterBacklogPageBack();
  EXPECT_EQ(S(SysCharsPerLine), 24);
  EXPECT_EQ(gFaceState.text_start_x, 0);
  LeaveBacklogPageBack();
  S(SysCharsPerLine) = 7;
  gConfig[CfgCharPitch] = 0;
  EnterBacklogPageBack();
  EXPECT_EQ(S(SysCharsPerLine), 7) << "a pitch of 0 would divide by zero";
  LeaveBacklogPageBack();
  // Reset so later tests see no face shrink and no text area width.
  gFaceConfig = {};
  gConfig[CfgTextAreaWidth] = 0;
}

}  // namespace
