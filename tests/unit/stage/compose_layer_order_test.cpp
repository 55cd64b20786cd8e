/*
 * Fills every layer that DrawScreen composes with a band graph, routes the manpu hook and the
 * upward UI calls to draw bands too, runs DrawScreen once, and lists which bands end on top. Each
 * band is clear to the left of its own start, so a later layer never covers an earlier layer's
 * probe pixel. Each case picks the scene and the overlay depth, and expects every layer except the
 * two overlay depths it did not pick and whichever of the click-wait icon or the choices its scene
 * does not show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compose_test_support.h"
#include "stage/drawing/draw_screen.h"
#include "stage/manpu/manpu_drawing.h"

// The stacking of every layer DrawScreen draws: layer i is a band from x = 4i to the right edge,
// so the pixel at 4i + 1 shows layer i only when it was drawn after every layer listed before it.

namespace {

// The enumerators are in the expected drawing order, and each value is also the band index, so
// moving one changes both its band position and where it is expected.
enum Layer {
  kBackground,
  kBackgroundPart,
  kOverlayWithBackground,
  kObjectsUnder,
  kManpusBehind,
  kCharacter,
  kCharacterPart,
  kManpusInFront,
  kOverlayOverCharacters,
  kObjectsOver,
  kWindow,
  kMessageText,
  kFace,
  kFacePart,
  kFaceFrame,
  kWindowOver,
  kNamePlate,
  kNameCanvas,
  kQuickButtons,
  kClickWaitIcon,
  kObjectsOverWindow,
  kOverlayOverWindow,
  kChoices,
  kDialog,
  kPopup,
  kLayerCount
};

constexpr int kBand = 4;
// 25 layers of 4 pixels give a screen 100 pixels wide.
constexpr int kWidth = kBand * kLayerCount;
constexpr int kHeight = 8;

// One opaque colour per layer, with every channel in range for layers 0 to 24 and red rising by 9
// per layer so no two match. For example, layer 3 gives red 27, green 229 and blue 18, which is
// 0xFF1BE512.
uint32_t LayerColour(int layer) {
  return 0xFF000000u | static_cast<uint32_t>(layer * 9) << 16 |
         static_cast<uint32_t>(250 - layer * 7) << 8 | static_cast<uint32_t>(layer * 5 + 3);
}

// Fully transparent left of x = layer * 4 and opaque from there on. For example, layer 2 is clear
// for x below 8.
int BandGraph(int layer) {
  return MakeGraphOfPixels(
      kWidth, kHeight, [layer](int x, int) { return x < layer * kBand ? 0u : LayerColour(layer); });
}

// Draws with transparency on, so the clear left part keeps what is beneath, and frees the graph
// once drawn. It serves the layers drawn through hooks.
void DrawBand(int layer) {
  int graph = BandGraph(layer);
  DrawGraph(0, 0, graph, 1);
  DeleteGraph(graph);
}

void FillEveryLayer(int32_t overlay_layer) {
  gBackgroundImages.still.graph = BandGraph(kBackground);
  gSpriteCaches.background_parts[3] = {.name = "PART", .graph = BandGraph(kBackgroundPart)};
  gBackgroundPartList = {1, {3}};
  gSystemVariables[SysOverlayLayer] = overlay_layer;
  // Overlay depth 1 is expected with the background, depth 0 over the characters and any other
  // value over the window. The same graph is used at each depth, so only its position in the stack
  // differs.
  int overlay = overlay_layer == 1   ? kOverlayWithBackground
                : overlay_layer == 0 ? kOverlayOverCharacters
                                     : kOverlayOverWindow;
  gOverlayGraph = BandGraph(overlay);
  // Layer keys 1, 2 and 3 are expected under the characters, over them and over the window.
  PlaceObject(5, 1, 0, 0, BandGraph(kObjectsUnder));
  PlaceObject(0, 2, 0, 0, BandGraph(kObjectsOver));
  PlaceObject(31, 3, 0, 0, BandGraph(kObjectsOverWindow));
  gSpriteCount = 1;
  StandCharacter(0, 7, 0, 0, BandGraph(kCharacter));
  gSpriteCaches.parts[2] = {.name = "FACE_A", .graph = BandGraph(kCharacterPart)};
  gSpriteSlots[0].images[1] = 2;
  gSpriteSlots[0].image_count = 2;
  ShowWindow(0, 0, BandGraph(kWindow));
  gTextWindowImages.face_frame.graph = BandGraph(kFaceFrame);
  gTextWindowImages.window_over.graph = BandGraph(kWindowOver);
  gTextWindowImages.name_plate.graph = BandGraph(kNamePlate);
  gTextWindowImages.name_canvas.graph = BandGraph(kNameCanvas);
  gNamePlateState = 1;
  gFaceState.shown = 2;
  gFaceState.base.graph = BandGraph(kFace);
  gFaceState.part.graph = BandGraph(kFacePart);
  gTextWindowImages.click_wait.graph = BandGraph(kClickWaitIcon);
  // A frame as large as the whole graph makes the single icon frame cover the band.
  gTextWindowImages.click_wait_frame_width = kWidth;
  gTextWindowImages.click_wait_frame_height = kHeight;
  gConfig[86] = 1;  // one icon frame
  gWaitState = kWaitPage;
  gConfirmKind = 1;
  gPopupKind = 1;

  // Layer 0 draws the band behind the characters; any other layer draws the band in front of them.
  gDrawManpusTestHook = [](int layer) { DrawBand(layer == 0 ? kManpusBehind : kManpusInFront); };
  gUiCalls.DrawMessageText.Bind([](int) { DrawBand(kMessageText); });
  gUiCalls.DrawQuickButtons.Bind([](int) { DrawBand(kQuickButtons); });
  gUiCalls.DrawChoices.Bind([] { DrawBand(kChoices); });
  gUiCalls.DrawConfirmDialog.Bind([] { DrawBand(kDialog); });
  gUiCalls.DrawSystemPopup.Bind([] { DrawBand(kPopup); });
}

// The layers whose band shows, left to right.
std::vector<int> LayersSeen() {
  std::vector<int> seen;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    // Tests row 4, one pixel inside the band's start. An exact colour match means no later-drawn
    // layer covers it.
    if (ScreenPixel(layer * kBand + 1, 4) == LayerColour(layer)) seen.push_back(layer);
  }
  return seen;
}

std::vector<int> AllLayersBut(std::vector<int> absent) {
  std::vector<int> layers;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (std::find(absent.begin(), absent.end(), layer) == absent.end()) layers.push_back(layer);
  }
  return layers;
}

struct StackCase {
  int32_t scene;
  int32_t overlay_layer;
  std::vector<int> shown;
};

class ComposeLayerOrder : public ::testing::TestWithParam<StackCase> {};

TEST_P(ComposeLayerOrder, EachLayerOverTheOnesBefore) {
  // Resets variables, settings and config before the layers are filled, so nothing carries over
  // between cases.
  SetUpComposition(kWidth, kHeight);
  FillEveryLayer(GetParam().overlay_layer);
  gSceneMode = GetParam().scene;
  DrawScreen();
  EXPECT_EQ(LayersSeen(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    ScenesAndOverlayDepths, ComposeLayerOrder,
    ::testing::Values(
        // The click-wait icon shows in the script scene, the choices in the choice scene.
        StackCase{kSceneScript, 1,
                  AllLayersBut({kOverlayOverCharacters, kOverlayOverWindow, kChoices})},
        StackCase{kSceneScript, 0,
                  AllLayersBut({kOverlayWithBackground, kOverlayOverWindow, kChoices})},
        StackCase{kSceneChoice, 2,
                  AllLayersBut({kOverlayWithBackground, kOverlayOverCharacters, kClickWaitIcon})}));

}  // namespace
