#include <gtest/gtest.h>

#include <cstdint>

#include "compose_test_support.h"
#include "golden_frame.h"
#include "stage/drawing/draw_screen.h"

// A reviewed frame of the composed stage: a background with two parts, three characters in order
// mode 3 with a part each, objects of keys 1 to 3, the window with a face and its part, the face
// frame, the window's top picture and a name plate. One tile per overlay depth (with the
// background, over the characters, over the window). Rewritten only with ZOLT_UPDATE_GOLDENS=1.

namespace {

constexpr int kTileWidth = 160, kTileHeight = 120;

uint32_t Rgb(int r, int g, int b) {
  return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
         static_cast<uint32_t>(b);
}

// A sky over a floor.
uint32_t BackgroundPixel(int x, int y) {
  return y < 70 ? Rgb(90 + y, 140 + y, 220) : Rgb(120 + x / 4, 90 + (x + y) % 20, 60);
}

// A rounded figure with a soft edge, transparent around it.
uint32_t FigurePixel(int x, int y, uint32_t colour) {
  int dx = x - 20, dy = y - 40;
  int distance = dx * dx * 4 + dy * dy;
  uint32_t alpha = distance < 1300 ? 255u : distance < 1600 ? 128u : 0u;
  return alpha << 24 | (colour & 0xFFFFFFu);
}

int Figure(uint32_t colour) {
  return MakeGraphOfPixels(40, 80, [colour](int x, int y) { return FigurePixel(x, y, colour); });
}

int Framed(int width, int height, uint32_t colour, uint32_t alpha) {
  return MakeGraphOfPixels(width, height, [=](int x, int y) {
    bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
    return edge ? 0xFFFFFFFFu : alpha << 24 | (colour & 0xFFFFFFu);
  });
}

void FillStage() {
  gBackgroundImages.still.graph = MakeGraphOfPixels(kTileWidth, kTileHeight, BackgroundPixel);
  gSpriteCaches.background_parts[0] = {.name = "SUN",
                                       .graph = Framed(16, 16, Rgb(250, 220, 40), 255),
                                       .offset_x = 120,
                                       .offset_y = 8};
  gSpriteCaches.background_parts[1] = {.name = "TREE",
                                       .graph = Framed(12, 40, Rgb(30, 120, 40), 255),
                                       .offset_x = 8,
                                       .offset_y = 40};
  gBackgroundPartList = {2, {0, 1}};

  gSystemVariables[SysSpriteOrder] = 3;  // with three: slot 2 furthest back, slot 0 in front
  gSpriteCount = 3;
  const uint32_t colours[] = {Rgb(220, 80, 80), Rgb(80, 200, 90), Rgb(90, 90, 230)};
  for (int slot = 0; slot < 3; ++slot) {
    StandCharacter(slot, slot, 30 + slot * 30, 30, Figure(colours[slot]));
    gSpriteCaches.parts[slot] = {.name = "EYES",
                                 .graph = Framed(10, 4, Rgb(20, 20, 20), 255),
                                 .offset_x = 15,
                                 .offset_y = 20};
    gSpriteSlots[slot].images[1] = slot;
    gSpriteSlots[slot].image_count = 2;
  }
  gSystemVariables[SysSpriteMotionAlpha + 2] = 160 << 8;

  PlaceObject(0, 1, 50, 20, Framed(20, 20, Rgb(200, 100, 200), 255));
  PlaceObject(1, 2, 104, 60, Framed(20, 20, Rgb(240, 160, 40), 255));
  PlaceObject(2, 3, 136, 84, Framed(14, 14, Rgb(40, 200, 200), 255));
  ObjectCell(2, ObjectAlpha) = 200;

  ShowWindow(4, 80, Framed(152, 36, Rgb(20, 30, 80), 190));
  gSettings[SettingWindowAlpha] = 220;
  gTextWindowImages.window_over.graph = Framed(152, 4, Rgb(200, 200, 255), 255);
  gTextWindowImages.face_frame.graph = Framed(30, 30, Rgb(0, 0, 0), 0);
  gTextWindowImages.name_plate.graph = Framed(40, 10, Rgb(120, 40, 40), 255);
  gTextWindowImages.name_canvas.graph = Framed(30, 6, Rgb(255, 255, 200), 255);
  gSystemVariables[SysNamePlateX] = 6;
  gSystemVariables[SysNamePlateY] = -8;
  gConfig[49] = 5;  // the name canvas inside the plate
  gConfig[50] = 2;
  gNamePlateState = 1;
  gFaceState = {.base = {.graph = Framed(30, 30, Rgb(240, 200, 170), 255)},
                .part = {.graph = Framed(8, 4, Rgb(200, 40, 40), 255)},
                .shown = 2,
                .x = 4,
                .y = 80,
                .part_offset_x = 11,
                .part_offset_y = 20};
}

TEST(ComposeGolden, StageAndWindowAtEachOverlayDepth) {
  FillStage();
  gScreenWidth = kTileWidth;
  gScreenHeight = kTileHeight;
  gDeviceProbeGraph = MakeGraph(1, 1, 0);
  gSceneMode = kSceneScript;
  // A half-transparent violet veil over the left half of the screen.
  gOverlayGraph = MakeGraphOfPixels(
      kTileWidth, kTileHeight, [](int x, int) { return x < kTileWidth / 2 ? 0x80602080u : 0u; });
  ResizeBackBuffer(3 * kTileWidth, kTileHeight);
  for (int32_t tile = 0; tile < 3; ++tile) {
    const int32_t depths[] = {1, 0, 2};
    gSystemVariables[SysOverlayLayer] = depths[tile];
    gScreenOriginX = tile * kTileWidth;
    gDisplayWidth = gScreenOriginX + kTileWidth;
    gDisplayHeight = kTileHeight;
    // Each tile is composed alone; the earlier tiles are kept by drawing them back.
    int kept = tile == 0 ? -1 : MakeGraph(tile * kTileWidth, kTileHeight);
    if (kept != -1) GetDrawScreenGraph(0, 0, tile * kTileWidth, kTileHeight, kept);
    DrawScreen();
    if (kept != -1) DrawGraph(0, 0, kept, 0);
  }
  EXPECT_EQ(CompareWithGolden(GoldenPath("compose_stage_window"), GetBackBufferView()), "");
}

}  // namespace
