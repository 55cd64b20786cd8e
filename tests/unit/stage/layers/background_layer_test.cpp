/*
 * Exercises the background layer on a 64 x 48 screen. LoadBackground sorts a name into a colour, a
 * picture or a '#' composite read from gBackgroundDefs, and SetBackgroundZoom arms, times and ends
 * a zoom whose state lives in the Sys* background cells. Zoom cells are fixed point with 8
 * fraction bits, so a zoom of 1500 is stored as 1500 << 8. Tests read those cells, the still and
 * zoom image pairs, the part and zoom-base caches, gStepAgain (set when a transition runs) and the
 * fixture's reports.
 */
#include "stage/layers/background_layer.h"

#include <gtest/gtest.h>

#include <string>

#include "../layer_fixture.h"
#include "common/sjis.h"
#include "core/loop/frame_clock.h"
#include "platform/graph.h"
#include "stage/images/cached_image_holds.h"
#include "stage/images/parse_color.h"
#include "stage/layers/background_parts.h"
#include "stage/layers/background_zoom.h"
#include "stage/layers/layer_name_forms.h"

namespace {

// Colour of the 64 x 48 BASE picture, which covers the screen exactly, so any pixel still holding
// it was not touched by a part.
constexpr uint32_t kBase = 0xFF102030u;

class BackgroundLayerTest : public LayerTest {
 protected:
  void SetUp() override {
    std::vector<FlatPicture> pictures = {
        {"BASE", 64, 48, kBase}, {"WIDE", 80, 60, 0xFF405060u}, {"EDGE", 8, 8, 0xFFFFFFFFu}};
    for (int i = 0; i < 12; ++i) pictures.push_back({"P" + std::to_string(i), 4, 4, 0xFF000000u});
    StartLayers(pictures);
    // Each '#' line opens a composite; the next line is its base and the lines up to the next '#'
    // are parts, with optional x,y offsets as in P1,1,2. #NINE lists ten parts, #SIX holds an
    // empty line, EDGE at 60,44 reaches past the 64 x 48 corner, and GONE is no picture, so
    // #NOBASE lacks its base and #NOPART a part; #NONE is never defined.
    gBackgroundDefs = {"#NINE",   "BASE", "P0", "P1,1,2",  "P2",   "P3",    "P4",   "P5",
                       "P6",      "P7",   "P8", "P9",      "#SIX", "BASE",  "",     "P0",
                       "P1",      "P2",   "P3", "P4",      "P5",   "#EDGY", "BASE", "EDGE,60,44",
                       "#NOBASE", "GONE", "P0", "#NOPART", "BASE", "P0",    "GONE"};
  }

  static int32_t Cell(int index) { return gSystemVariables[index]; }
};

TEST_F(BackgroundLayerTest, NameFormsAndColourCharacters) {
  struct Case {
    const char* name;
    BackgroundForm background;
    OverlayForm overlay;
  };
  // A leading S with three or four more characters is a colour for both the background and the
  // overlay; with five more it is read as a picture name.
  const Case cases[] = {
      {"", BackgroundForm::kNone, OverlayForm::kOff},
      {"OFF", BackgroundForm::kPicture, OverlayForm::kOff},
      {"S008", BackgroundForm::kColour, OverlayForm::kColour},
      {"S0080", BackgroundForm::kColour, OverlayForm::kColour},
      {"S00800", BackgroundForm::kPicture, OverlayForm::kPicture},
      {"SKY", BackgroundForm::kPicture, OverlayForm::kPicture},
      {"#NINE", BackgroundForm::kComposite, OverlayForm::kPicture},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BackgroundNameForm(c.name), c.background) << c.name;
    EXPECT_EQ(OverlayNameForm(c.name), c.overlay) << c.name;
  }
  // Each upper-case hex digit fills the high nibble of its byte, so '8' gives 0x80, and a
  // non-digit gives 0xFF.
  EXPECT_EQ(ParseColor3("008"), 0x000080u);
  EXPECT_EQ(ParseColor3("00G"), 0x0000FFu);
  EXPECT_EQ(ParseColor3("FFF"), 0xF0F0F0u);
}

TEST_F(BackgroundLayerTest, AColourBackgroundFillsTheScreenWhateverTheCase) {
  // A lower-case s still selects a colour; s00g gets blue 0xFF from its non-digit, and S0089 drops
  // the fourth character.
  for (const char* name : {"S008", "s00g", "S0089"}) {
    LoadBackground(name, -1);
    EXPECT_EQ(gBackgroundName, name);
    int width = 0, height = 0;
    GetSoftImageSize(gBackgroundImages.still.image, &width, &height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    // The fill adds an opaque alpha byte to the parsed colour.
    uint32_t expected = std::string(name) == "s00g" ? 0xFF0000FFu : 0xFF000080u;
    EXPECT_EQ(GraphPixel(gBackgroundImages.still.graph, 63, 47), expected) << name;
  }
}

TEST_F(BackgroundLayerTest, APictureIsHeldWhileShownAndAMissingOneLeavesNoGraph) {
  // The lower-case name still finds BASE.
  LoadBackground("base", 0);
  EXPECT_EQ(gStepAgain, 1) << "transition 0 grants a step";
  int shown = gBackgroundImages.still.image;
  EXPECT_EQ(ImagePixel(shown, 0, 0), kBase);
  Load("");
  EXPECT_TRUE(Alive(shown)) << "held past the image cache's flush";
  gStepAgain = 0;
  // The missing picture replaces the shown one, releasing its hold, and is reported by name.
  LoadBackground("gone", 0);
  EXPECT_EQ(gBackgroundImages.still.graph, -1);
  EXPECT_EQ(gStepAgain, 1) << "a missing picture still runs the transition";
  EXPECT_FALSE(Alive(shown));
  EXPECT_TRUE(Reported("GRA:GONE"));
}

TEST_F(BackgroundLayerTest, CompositesListTheirPartsInOrder) {
  // The still image holds the base alone, which is why pixel 0,0 keeps kBase although P0 is opaque
  // black there; the parts are kept as indices into the part cache.
  LoadBackground("#nine", -1);
  EXPECT_EQ(gBackgroundPartList.count, 9) << "a tenth part line is not read";
  for (int i = 0; i < 9; ++i) {
    const LayerPicture& part = gSpriteCaches.background_parts[gBackgroundPartList.parts[i]];
    EXPECT_EQ(part.name, "P" + std::to_string(i));
  }
  const LayerPicture& second = gSpriteCaches.background_parts[gBackgroundPartList.parts[1]];
  EXPECT_EQ(second.offset_x, 1);
  EXPECT_EQ(second.offset_y, 2);
  EXPECT_EQ(ImagePixel(gBackgroundImages.still.image, 0, 0), kBase);
  LoadBackground("#SIX", -1);
  EXPECT_EQ(gBackgroundPartList.count, 6) << "empty lines are skipped";
  EXPECT_EQ(gSpriteCaches.background_parts[gBackgroundPartList.parts[5]].name, "P5");
}

TEST_F(BackgroundLayerTest, MissingCompositePiecesAreReportedWithoutATransition) {
  // A composite that cannot be built stops before its transition, so transition 0 grants no step,
  // and each failure adds at least one report.
  for (const char* name : {"#NONE", "#NOBASE", "#NOPART"}) {
    SCOPED_TRACE(name);
    size_t before = reports.size();
    gStepAgain = 0;
    LoadBackground(name, 0);
    EXPECT_EQ(gStepAgain, 0);
    EXPECT_GT(reports.size(), before);
  }
  EXPECT_TRUE(Reported(Sjis("GRA:GONE がない")));
  EXPECT_TRUE(Reported(Sjis("GRA:#NONE がない")));
}

TEST_F(BackgroundLayerTest, APartIsFreedAfterTenLoadsWithoutUse) {
  // Each later lookup of another part ages P0; it survives nine and is freed on the tenth, graph
  // included.
  int first = LoadBackgroundPart("P0");
  int graph = gSpriteCaches.background_parts[first].graph;
  for (int i = 1; i <= 9; ++i) LoadBackgroundPart("P" + std::to_string(i));
  EXPECT_EQ(gSpriteCaches.background_parts[first].name, "P0") << "nine loads later it is kept";
  LoadBackgroundPart("P10");
  EXPECT_EQ(GetGraphSize(graph, nullptr, nullptr), -1) << "the tenth frees it";
  EXPECT_NE(gSpriteCaches.background_parts[first].name, "P0");
  // P0 can be loaded again into a fresh entry.
  int again = LoadBackgroundPart("P0");
  EXPECT_EQ(gSpriteCaches.background_parts[again].name, "P0");
  // An empty name empties every part entry and returns 0.
  EXPECT_EQ(LoadBackgroundPart(""), 0);
  for (const LayerPicture& entry : gSpriteCaches.background_parts) EXPECT_TRUE(entry.name.empty());
}

TEST_F(BackgroundLayerTest, ArmedZoomMakesTheNextBackgroundAZoomableComposite) {
  // A zoom time of 0 with no composite shown only arms mode 1; the next picture is then built as a
  // zoom composite in mode 2, and its size goes to the width and height cells.
  SetBackgroundZoom(1500, 0, 320, 240);
  EXPECT_EQ(Cell(SysBackgroundMode), 1);
  LoadBackground("WIDE", -1);
  EXPECT_EQ(Cell(SysBackgroundMode), 2);
  EXPECT_EQ(Cell(SysBackgroundZoom), 1500 << 8);
  EXPECT_EQ(Cell(SysBackgroundCentreX), 320 << 8);
  EXPECT_EQ(Cell(SysBackgroundCentreY), 240 << 8);
  EXPECT_EQ(Cell(SysBackgroundWidth), 80);
  EXPECT_EQ(Cell(SysBackgroundHeight), 60);
  EXPECT_EQ(GraphPixel(gBackgroundImages.zoom.graph, 79, 59), 0xFF405060u);
  EXPECT_EQ(gZoomBaseCache[0].name, "WIDE");

  // At 60 Hz a frame is 1000 / 60 = 16 ms, so 1000 ms takes 1000 / 16 = 62 frames and each frame
  // moves the zoom by (1000 - 1500) * 256 / 62 = -2064.
  gRefreshRate = 60;
  SetBackgroundZoom(1000, 1000, 0, 0);
  EXPECT_EQ(Cell(SysBackgroundZoomFrames), 62) << "1000 / (1000 / 60)";
  EXPECT_EQ(Cell(SysBackgroundTargetX), 320 << 8) << "0, 0 keeps the centre";
  EXPECT_EQ(Cell(SysBackgroundZoomStep), (1000 - 1500) * 256 / 62);

  // Zoom 0 ends the zoom with mode 3 but keeps its picture; the next LoadBackground returns to
  // mode 0 and frees both zoom handles.
  SetBackgroundZoom(0, 0, 0, 0);
  EXPECT_EQ(Cell(SysBackgroundMode), 3);
  EXPECT_NE(gBackgroundImages.zoom.graph, -1)
      << "the zoomed picture stays until the next background";
  LoadBackground("BASE", -1);
  EXPECT_EQ(Cell(SysBackgroundMode), 0);
  EXPECT_EQ(gBackgroundImages.zoom.image, -1);
  EXPECT_EQ(gBackgroundImages.zoom.graph, -1);
}

TEST_F(BackgroundLayerTest, ATimedZoomWithoutACompositeTakesItsValuesAtOnce) {
  // In modes 0 and 1 no composite is shown, so even a timed zoom writes its values directly and
  // leaves the frame count at 0.
  for (int mode : {0, 1}) {
    gSystemVariables[SysBackgroundMode] = mode;
    gSystemVariables[SysBackgroundZoomFrames] = 0;
    SetBackgroundZoom(1200, 1000, 10, 20);
    EXPECT_EQ(Cell(SysBackgroundZoomFrames), 0) << mode;
    EXPECT_EQ(Cell(SysBackgroundZoom), 1200 << 8);
    EXPECT_EQ(Cell(SysBackgroundCentreX), 10 << 8);
  }
  gSystemVariables[SysBackgroundMode] = 2;
  // At 2000 Hz, 1000 / 2000 is 0 ms, held to 1 ms per frame, so 30 ms gives 30 frames.
  gRefreshRate = 2000;
  SetBackgroundZoom(1200, 30, 10, 20);
  EXPECT_EQ(Cell(SysBackgroundZoomFrames), 30) << "a frame of under 1 ms counts as 1";
}

TEST_F(BackgroundLayerTest, AZoomEndsOnlyForAZoomNotAMovie) {
  // Mode 4 is left as it is by a zero zoom.
  gSystemVariables[SysBackgroundMode] = 4;
  SetBackgroundZoom(0, 0, 0, 0);
  EXPECT_EQ(Cell(SysBackgroundMode), 4);
}

TEST_F(BackgroundLayerTest, ACompositeBuiltInPlaceBlendsItsPartsClippedToIt) {
  // With a composite shown, #EDGY is built into the zoom picture itself: EDGE covers 60..67 by
  // 44..51 on the 64 x 48 base and is cut at the corner, and its white blended over the base reads
  // 0xFFFEFEFE.
  SetBackgroundZoom(1000, 0, 0, 0);
  LoadBackground("BASE", -1);
  LoadBackground("#EDGY", 0);
  EXPECT_EQ(Cell(SysBackgroundMode), 2);
  EXPECT_EQ(gStepAgain, 1);
  EXPECT_EQ(GraphPixel(gBackgroundImages.zoom.graph, 63, 47), 0xFFFEFEFEu)
      << "the part reaching past the corner is blended up to it";
  EXPECT_EQ(GraphPixel(gBackgroundImages.zoom.graph, 59, 43), kBase);
  EXPECT_EQ(gZoomBaseCache[0].name, "BASE");
}

TEST_F(BackgroundLayerTest, AFailedLoadOverAZoomedCompositeFallsBackToAStillBackground) {
  struct Case {
    const char* name;
    int32_t mode;  // a missing picture ends the zoom; a missing base stops the command
  };
  // ClearZoomBackground at the end of each case drops the zoom picture and bases before the next
  // case arms again.
  for (Case c : {Case{"GONE", 0}, Case{"#NOBASE", 2}}) {
    SCOPED_TRACE(c.name);
    SetBackgroundZoom(1000, 0, 0, 0);
    LoadBackground("BASE", -1);
    ASSERT_EQ(Cell(SysBackgroundMode), 2);
    reports.clear();
    LoadBackground(c.name, -1);
    EXPECT_TRUE(Reported(Sjis("GRA:GONE がない")));
    EXPECT_EQ(Cell(SysBackgroundMode), c.mode);
    EXPECT_EQ(gBackgroundImages.zoom.graph, -1) << "no composite of a failed load is shown";
    ClearZoomBackground();
  }
}

// A colour ends the zoom whether it was armed or shown: no colour composite is built.
TEST_F(BackgroundLayerTest, AColourEndsAnArmedOrAShownZoom) {
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "shown" : "armed");
    // In the armed case no picture has been loaded yet, so the mode is 1 rather than 2.
    SetBackgroundZoom(1500, 0, 10, 10);
    if (shown) LoadBackground("BASE", -1);
    ASSERT_EQ(Cell(SysBackgroundMode), shown ? 2 : 1);
    // S123 parses to 0x102030, so the still fill equals kBase; the colour also zeroes the zoom
    // cell and both zoom handles.
    LoadBackground("S123", -1);
    EXPECT_EQ(Cell(SysBackgroundMode), 0);
    EXPECT_EQ(Cell(SysBackgroundZoom), 0);
    EXPECT_EQ(gBackgroundImages.zoom.image, -1);
    EXPECT_EQ(gBackgroundImages.zoom.graph, -1);
    EXPECT_EQ(GraphPixel(gBackgroundImages.still.graph, 0, 0), 0xFF102030u);
    LoadBackground("BASE", -1);
    EXPECT_EQ(Cell(SysBackgroundMode), 0) << "the next picture shows still";
  }
}

TEST_F(BackgroundLayerTest, ZoomBasesAreKeptMostRecentFirst) {
  SetBackgroundZoom(1000, 0, 0, 0);
  LoadBackground("BASE", -1);
  // Two more composites whose bases differ in size, so the zoom-base cache must reorder and the
  // composite must be rebuilt at the new size.
  gBackgroundDefs.insert(gBackgroundDefs.end(), {"#W", "WIDE", "#B", "BASE"});
  LoadBackground("#W", -1);
  EXPECT_EQ(gZoomBaseCache[0].name, "WIDE");
  EXPECT_EQ(gZoomBaseCache[1].name, "BASE");
  // Using BASE again moves it back to the front, and the width cell follows it to 64.
  LoadBackground("#B", -1);
  EXPECT_EQ(gZoomBaseCache[0].name, "BASE");
  EXPECT_EQ(gZoomBaseCache[1].name, "WIDE");
  EXPECT_EQ(Cell(SysBackgroundWidth), 64);
  int width = 0;
  GetSoftImageSize(gBackgroundImages.zoom.image, &width, nullptr);
  EXPECT_EQ(width, 64) << "a cached base of another size replaces the composite";
  // Clearing releases every cached zoom base.
  ClearZoomBackground();
  for (const ZoomBaseEntry& entry : gZoomBaseCache) EXPECT_EQ(entry.image, -1);
}

}  // namespace
