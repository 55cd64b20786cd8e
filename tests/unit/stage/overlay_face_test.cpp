/*
 * Tests the overlay and face layers on the LayerTest fixture. LoadOverlay accepts colour names
 * beginning with S, picture names, and "off". LoadFace accepts either a picture or a "#" composite
 * defined in gSpriteDefs, which is a base plus an optional part, each with an offset. LoadFace
 * places the face by the anchors in gFaceConfig, relative to base_x and the text window, and when
 * shrinks_text is set it narrows the characters per line. gStepAgain tells whether a load started
 * a transition. Names match without regard to case and are stored upper-case.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/message_window.h"
#include "layer_fixture.h"
#include "stage/layers/face_layer.h"
#include "stage/layers/layer_names.h"
#include "stage/layers/overlay_layer.h"

namespace {

class OverlayFaceTest : public LayerTest {
 protected:
  void SetUp() override {
    // FACE is 20 × 10, MOUTH is 4 × 2, and LAYER is a half-transparent white covering the whole 64
    // × 48 composition.
    StartLayers({{"FACE", 20, 10, 0xFF112233u},
                 {"MOUTH", 4, 2, 0xFF445566u},
                 {"LAYER", 64, 48, 0x80FFFFFFu}});
    // #F is FACE at offset (3, 4) with MOUTH at (5, 6). #HALF is FACE alone. #LOST names a
    // picture, GONE, that does not exist.
    gSpriteDefs = {"#F", "FACE,3,4", "MOUTH,5,6", "#HALF", "FACE", "#LOST", "GONE,1,1", "MOUTH"};
    gSystemVariables[SysWindowY] = 300;
    gTextWindowSize.height = 100;
    gFaceConfig = {};
    gConfig[CfgCharPitch] = 20;
    gConfig[CfgTextAreaWidth] = 400;
  }
};

TEST_F(OverlayFaceTest, ColourOverlaysTakeAnOptionalAlphaCharacter) {
  struct Case {
    const char* name;
    uint32_t pixel;
  };
  for (Case c :
       {Case{"S0008", 0x80000000u}, Case{"s00f", 0xFF0000F0u}, Case{"S12XF", 0xF01020FFu}}) {
    LoadOverlay(c.name, -1);
    EXPECT_EQ(gLayerNames.overlay, c.name);
    // The bottom-right pixel shows that the colour fills the whole layer.
    EXPECT_EQ(GraphPixel(gOverlayGraph, 63, 47), c.pixel) << c.name;
  }
}

TEST_F(OverlayFaceTest, OffRunsItsTransitionAndAMissingPictureChangesNothing) {
  LoadOverlay("layer", -1);
  int graph = gOverlayGraph;
  EXPECT_EQ(GraphPixel(graph, 0, 0), 0x80FFFFFFu);
  // A missing picture keeps the old graph and starts no transition.
  LoadOverlay("GONE", 0);
  EXPECT_EQ(gOverlayGraph, graph);
  EXPECT_EQ(gStepAgain, 0) << "no transition";
  // With transition argument 0, "off" removes the overlay and starts a transition.
  LoadOverlay("off", 0);
  EXPECT_EQ(gOverlayGraph, -1);
  EXPECT_EQ(gStepAgain, 1);
  LoadOverlay("LAYER", -1);
  // Dropping the overlay clears both its graph and its name.
  DropOverlayImage();
  EXPECT_EQ(gOverlayGraph, -1);
  EXPECT_EQ(gLayerNames.overlay, "");
}

TEST_F(OverlayFaceTest, FaceAnchorsPlaceCompositesAndPictures) {
  // base x 100, base y offset 7; window y 300, height 100; a 20 x 10 face with offset (3, 4).
  struct Case {
    int anchor_x, anchor_y;
    int composite_x, composite_y;
    int picture_x, picture_y;
  };
  // With anchor 0, the picture is placed at x 100 and at y = 300 + 100 - 10 + 7 = 397, and the
  // composite adds its offset (3, 4): (103, 401). A -5 means the load left that coordinate as it
  // was.
  const Case cases[] = {
      {0, 0, 103, 401, 100, 397},
      {1, 1, 93, 306, 90, 407},
      {2, 2, 83, 397, 80, -5},
      {3, 3, -5, -5, -5, -5},
  };
  gFaceConfig.base_x = 100;
  gFaceConfig.base_y_offset = 7;
  for (const Case& c : cases) {
    gFaceConfig.anchor_x = c.anchor_x;
    gFaceConfig.anchor_y = c.anchor_y;
    // -5 is a sentinel, showing which coordinates each load sets.
    gFaceState.x = gFaceState.y = -5;
    LoadFace("#F", -1);
    EXPECT_EQ(gFaceState.x, c.composite_x) << c.anchor_x;
    EXPECT_EQ(gFaceState.y, c.composite_y) << c.anchor_y;
    gFaceState.x = gFaceState.y = -5;
    LoadFace("face", -1);
    EXPECT_EQ(gFaceState.x, c.picture_x) << c.anchor_x;
    EXPECT_EQ(gFaceState.y, c.picture_y) << c.anchor_y;
  }
}

TEST_F(OverlayFaceTest, ACompositeFaceShowsItsPartAtItsOffset) {
  // Shown 2 means both the base and the part are up.
  LoadFace("#f", 0);
  EXPECT_EQ(gLayerNames.face, "#F");
  EXPECT_EQ(gFaceState.shown, 2);
  EXPECT_EQ(gFaceState.part_offset_x, 5);
  EXPECT_EQ(gFaceState.part_offset_y, 6);
  EXPECT_EQ(GraphPixel(gFaceState.part.graph, 0, 0), 0xFF445566u);
  EXPECT_EQ(gStepAgain, 1);
  LoadFace("#HALF", -1);
  EXPECT_EQ(gFaceState.shown, 1);
  EXPECT_EQ(gFaceState.part.graph, -1);
  // The empty name hides the face and frees its base graph.
  LoadFace("", 0);
  EXPECT_EQ(gFaceState.shown, 0);
  EXPECT_EQ(gFaceState.base.graph, -1);
}

TEST_F(OverlayFaceTest, TheFaceNarrowsTheTextBesideIt) {
  gFaceConfig.shrinks_text = 1;
  gSystemVariables[SysCharsPerLine] = 19;
  LoadFace("FACE", -1);
  // The text starts after the face's 20 px width: (400 - 20) / 20 - 1 gives 18 characters, and a
  // hidden face gives back 19.
  EXPECT_EQ(gFaceState.text_start_x, 20);
  EXPECT_EQ(gSystemVariables[SysCharsPerLine], (400 - 20) / 20 - 1);
  LoadFace("", 0);
  EXPECT_EQ(gFaceState.text_start_x, 0) << "a hidden face leaves the text its whole width";
  EXPECT_EQ(gSystemVariables[SysCharsPerLine], 400 / 20 - 1);
  LoadFace("FACE", -1);
  LoadFace("#LOST", 0);
  EXPECT_EQ(gFaceState.shown, 0) << "a composite without its base hides the face";
  EXPECT_EQ(gFaceState.part.graph, -1);
  EXPECT_EQ(gFaceState.text_start_x, 0);
  EXPECT_EQ(gSystemVariables[SysCharsPerLine], 400 / 20 - 1);
  EXPECT_EQ(gLayerNames.face, "");
  EXPECT_EQ(gStepAgain, 1) << "the transition still runs";
}

TEST_F(OverlayFaceTest, NoCharacterPitchLeavesTheCharactersPerLine) {
  gConfig[CfgCharPitch] = 0;
  gFaceConfig.shrinks_text = 1;
  gSystemVariables[SysCharsPerLine] = 19;
  LoadFace("FACE", -1);
  LoadFace("#LOST", -1);
  // With the pitch at 0, the characters per line are left at their old value.
  EXPECT_EQ(gSystemVariables[SysCharsPerLine], 19);
}

TEST_F(OverlayFaceTest, AMissingDefinitionIsReportedWithoutATransition) {
  LoadFace("#NONE", 0);
  // Reported is the fixture's check against the collected reports.
  EXPECT_TRUE(Reported("GRA:#NONE"));
  EXPECT_EQ(gStepAgain, 0);
}

}  // namespace
