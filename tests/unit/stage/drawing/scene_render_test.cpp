/*
 * Renders the built stage into the in-memory capture with RenderSceneToSoftImage and checks the
 * captured pixels against ReferenceBlend. The cases cover the colour overlay, translucent objects,
 * the forms a background name can take, the click-map and battle bases, standing characters under
 * the window, name plate and face, and freely placed characters. Objects whose layer key puts them
 * over the window are left out of the capture.
 */
#include "stage/drawing/scene_render.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../built_stage_fixture.h"
#include "stage/drawing/draw_screen.h"
#include "stage/images/screen_capture.h"

namespace {

// The in-memory blend written out byte by byte: blue, green and red at the source's alpha as
// ((255 - a) x destination + a x source) >> 8, the destination's alpha kept.
uint32_t ReferenceBlend(uint32_t dst, uint32_t src) {
  // Divides by 256 with a shift, not by 255, so an opaque source byte of 255 gives 254; alpha 0x80
  // with destination 0 and source 0xF0 gives (128 x 240) >> 8 = 120.
  uint32_t a = src >> 24;
  uint32_t out = dst & 0xFF000000u;
  for (int shift : {0, 8, 16}) {
    uint32_t d = dst >> shift & 0xFF, s = src >> shift & 0xFF;
    out |= ((255 - a) * d + a * s) >> 8 << shift;
  }
  return out;
}

class SceneRenderTest : public BuiltStageTest {
 protected:
  void SetUp() override { StartStage(); }

  // Reads a pixel from the capture image that the render writes to.
  static uint32_t Captured(int x, int y) { return ImagePixel(gScreenCapture, x, y); }
};

TEST_F(SceneRenderTest, AColourOverlayAndTranslucentPicturesBlendByTheInMemoryRule) {
  LoadBackground("BASE", -1);
  LoadOverlay("S0F08", -1);
  SetScriptObject(0, "OBJ", 30, 2);
  // Object 0 has key 1, which is drawn; object 1 has key 3, which counts as over the window and is
  // left out.
  ObjectCell(0, ObjectLayerKey) = 1;
  SetScriptObject(1, "OBJ", 40, 2);
  ObjectCell(1, ObjectLayerKey) = 3;
  RenderSceneToSoftImage();
  // The overlay's pixel: the base blended with the overlay colour at alpha 0x80.
  uint32_t overlaid = ReferenceBlend(kBase, 0x8000F000u);
  EXPECT_EQ(Captured(5, 30), overlaid);
  EXPECT_EQ(Captured(31, 3), ReferenceBlend(overlaid, kObject));
  EXPECT_EQ(Captured(41, 3), overlaid) << "objects over the window are left out";
  // The capture takes the 64 x 48 size of the stage's layers.
  int width = 0, height = 0;
  ASSERT_EQ(GetSoftImageSize(gScreenCapture, &width, &height), 0);
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 48);
}

// The background names take the forms the screen gives them, after the title's filter.
TEST_F(SceneRenderTest, BackgroundNamesRenderAsTheScreenShowsThem) {
  // Four full or partial layers, with distinct colours so that each name can be told apart in the
  // capture.
  StartLayers({{"S1_FOREST", 64, 48, 0xFF103010u},
               {"BASE", 64, 48, kBase},
               {"PART", 8, 8, kPart},
               {"BG_NIGHT", 64, 48, 0xFF000040u}});
  // A defined scene: "#SCENE" lists BASE and then PART placed at 4,4.
  gBackgroundDefs = {"#SCENE", "BASE", "PART,4,4"};
  struct Case {
    const char* name;
    int x, y;
    uint32_t pixel;
  };
  // Lowercase names still find their layers. "#scene" draws BASE, and (5,5) lies inside the 8 x 8
  // part at 4,4, so there it is the part blended over the base. An empty name leaves the pixel 0.
  for (Case c : {Case{"sky1", 0, 0, 0xFFFFFF10u}, Case{"s1_forest", 0, 0, 0xFF103010u},
                 Case{"#scene", 0, 0, kBase}, Case{"#scene", 5, 5, ReferenceBlend(kBase, kPart)},
                 Case{"", 0, 0, 0u}}) {
    gBackgroundName = c.name;
    RenderSceneToSoftImage();
    EXPECT_EQ(Captured(c.x, c.y), c.pixel) << c.name;
  }
  // The render must pass the name through the title's filter before looking it up, so "bg" draws
  // BG_NIGHT.
  gExtrasCalls.FilterTitleImageName.Bind(
      [](const std::string& name) { return name == "bg" ? std::string("BG_NIGHT") : name; });
  gBackgroundName = "bg";
  RenderSceneToSoftImage();
  EXPECT_EQ(Captured(0, 0), 0xFF000040u) << "the name's variant";
}

TEST_F(SceneRenderTest, AClickMapShowsItsBaseAndTheObjectsUnderTheWindowAlone) {
  LoadBackground("BASE", -1);
  // Objects at x 10, 20 and 30 with keys 1, 2 and 3; only the first two are under the window.
  for (int key = 1; key <= 3; ++key) {
    SetScriptObject(key, "OBJ", 10 * key, 0);
    ObjectCell(key, ObjectLayerKey) = key;
  }
  // The click map's base replaces the background: the callback fills the capture with 0xFF000080.
  gUiCalls.BlendClickMapBase.Bind([] { FillSoftImage(gScreenCapture, 0, 0, 0x80, 255); });
  gSceneMode = kSceneClickMap;
  RenderSceneToSoftImage();
  EXPECT_EQ(Captured(0, 20), 0xFF000080u) << "the base, not the background";
  EXPECT_EQ(Captured(10, 0), ReferenceBlend(0xFF000080u, kObject));
  EXPECT_EQ(Captured(20, 0), ReferenceBlend(0xFF000080u, kObject));
  EXPECT_EQ(Captured(30, 0), 0xFF000080u);

  // The battle capture replaces everything, the objects included, so (10,0) is the plain fill.
  gExtrasCalls.CaptureBattleBackground.Bind([] { FillSoftImage(gScreenCapture, 0, 0x40, 0, 255); });
  gSceneMode = kSceneBattle;
  RenderSceneToSoftImage();
  EXPECT_EQ(Captured(10, 0), 0xFF004000u) << "the battle's background alone";
}

// Standing characters in their draw order at their moves, a faded one too (alphas are not
// rendered); the window, the name plate and the face over them; the choices in scene 2.
TEST_F(SceneRenderTest, StandingCharactersAndTheWindowBlock) {
  BuildStandingStage();
  gNamePlateState = 1;
  gSystemVariables[SysNamePlateX] = 40;
  gSystemVariables[SysNamePlateY] = -4;
  gTextWindowImages.name_plate.image = MakeARGB8ColorSoftImage(8, 4);
  FillSoftImage(gTextWindowImages.name_plate.image, 255, 255, 255, 255);
  int choices = 0;
  // The lambda captures nothing, so it reaches the local count through a static pointer.
  static int* counter = nullptr;
  counter = &choices;
  gUiCalls.BlendChoiceImages.Bind([] { ++*counter; });
  RenderSceneToSoftImage();
  // The background with the stage's translucent overlay already applied; every expectation below
  // blends on top of it.
  uint32_t background = ReferenceBlend(kBase, 0x400000F0u);
  EXPECT_EQ(Captured(10, 30), ReferenceBlend(background, kChara1));
  EXPECT_EQ(Captured(30, 30), ReferenceBlend(background, kChara2))
      << "faded out on screen, shown in the thumbnail";
  EXPECT_EQ(Captured(53, 21), ReferenceBlend(background, kChara3)) << "moved";
  EXPECT_EQ(Captured(52, 21), background);
  EXPECT_EQ(Captured(20, 40), ReferenceBlend(background, kWindow));
  // The face is blended over the window, which is blended over the background, in that order.
  EXPECT_EQ(Captured(1, 43), ReferenceBlend(ReferenceBlend(background, kWindow), kFace));
  // The plate is opaque white, so it blends to white over the background.
  EXPECT_EQ(Captured(41, 33), ReferenceBlend(background, 0xFFFFFFFFu)) << "the name plate";
  // Choice images are blended only in the choice scene, so the count rises only after the switch.
  EXPECT_EQ(choices, 0);
  gSceneMode = kSceneChoice;
  RenderSceneToSoftImage();
  EXPECT_EQ(choices, 1);
  // Reset, because the state is global.
  gNamePlateState = 0;
}

// Characters placed freely show at their places at natural size and opaque, and still show on
// screen after the render emptied their caches.
TEST_F(SceneRenderTest, FreelyPlacedCharactersRenderAndStayOnScreen) {
  BuildFreeStage();
  DrawScreen();
  // Taken before the render, to show that the render leaves the screen's own drawing unchanged.
  PixelWords before = Screen();
  RenderSceneToSoftImage();
  uint32_t background = ReferenceBlend(kBase, 0x400000F0u);
  // The neighbouring pixel just left of each character stays plain background, which pins the edge
  // of the character's place.
  EXPECT_EQ(Captured(12, 18), ReferenceBlend(background, kChara1)) << "moved, opaque";
  EXPECT_EQ(Captured(11, 18), background);
  EXPECT_EQ(Captured(36, 24), ReferenceBlend(background, kChara2)) << "natural size";
  EXPECT_EQ(Captured(35, 24), background);
  DrawScreen();
  // The slots keep their alpha 128 and scale 150 for the screen, even though the capture drew the
  // characters opaque and at natural size.
  EXPECT_EQ(ChangedPixels(before), 0);
  EXPECT_EQ(gSpriteSlots[3].alpha, 128);
  EXPECT_EQ(gSpriteSlots[9].scale, 150);
}

}  // namespace
