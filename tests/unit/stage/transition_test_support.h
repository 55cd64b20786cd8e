#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "../platform/graphics/draw_test_support.h"
#include "common/message_state.h"
#include "common/moving_pictures.h"
#include "common/routing.h"
#include "common/screen_origin.h"
#include "core/config/game_config.h"
#include "core/loop/frame_clock.h"
#include "platform/draw.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/layers/shake_state.h"
#include "stage/transitions/screen_transition.h"

// The transitions' frames as DrawScreen makes them: the new scene over the game screen, then the
// transition's step. Colours are 0xAARRGGBB words; "old" is the picture shown before the change.

constexpr uint32_t kOldColour = 0xFFFFFFFFu;
constexpr uint32_t kNewColour = 0xFF000000u;

// A game screen of width x height at the origin, inside a back buffer with the origin's margin on
// every side; no transition or other effect runs and the script's cells are clear.
inline void SetUpGameScreen(int width, int height, int origin_x = 0, int origin_y = 0) {
  if (gTransition.type != 0) EndTransition();
  gTransition = {};
  gShake = {};
  gAnimRate = 0;
  gEffectRunning = 0;
  gSkipMode = 0;
  gSystemVariables = {};
  gSettings = {};
  gScreenWidth = width;
  gScreenHeight = height;
  gScreenOriginX = origin_x;
  gScreenOriginY = origin_y;
  ResizeBackBuffer(width + 2 * origin_x, height + 2 * origin_y);
}

inline void PaintGameScreen(uint32_t colour) {
  DrawBox(gScreenOriginX, gScreenOriginY, gScreenOriginX + gScreenWidth,
          gScreenOriginY + gScreenHeight, colour, 1);
}

// A scene whose pixel (x, y) of the game screen is colour(x, y).
inline void DrawGameScene(const std::function<uint32_t(int, int)>& colour) {
  int graph = MakeGraphOfPixels(gScreenWidth, gScreenHeight, colour);
  DrawGraph(gScreenOriginX, gScreenOriginY, graph, 0);
  DeleteGraph(graph);
}

// A rule graph of the game screen's size made as the transitions make theirs (a grey-palette PAL8
// image): rule value rule(x, y).
inline int MakeRuleGraph(const std::function<uint8_t(int, int)>& rule) {
  int image = MakePAL8ColorSoftImage(gScreenWidth, gScreenHeight);
  auto* bytes = static_cast<uint8_t*>(GetImageAddressSoftImage(image));
  for (int i = 0; i < 256; ++i) SetPaletteSoftImage(image, i, i, i, i, 0);
  for (int y = 0; y < gScreenHeight; ++y) {
    for (int x = 0; x < gScreenWidth; ++x) bytes[y * gScreenWidth + x] = rule(x, y);
  }
  int graph = CreateBlendGraphFromSoftImage(image);
  DeleteSoftImage(image);
  return graph;
}

inline uint32_t GamePixel(int x, int y) {
  return ScreenPixel(gScreenOriginX + x, gScreenOriginY + y);
}

// The grey level (blue channel) of a game-screen pixel: how much of a white old picture shows
// over a black new scene.
inline int OldShare(int x, int y) {
  return static_cast<int>(GamePixel(x, y) & 0xFF);
}

// The old picture shown, then the transition started with code.
inline void StartFrom(uint32_t old_colour, int32_t code) {
  PaintGameScreen(old_colour);
  StartTransition(code);
}

// One frame with frames_behind late ticks before it.
inline void RunTransitionFrame(uint32_t new_colour = kNewColour, int frames_behind = 0) {
  gFramesBehind = frames_behind;
  PaintGameScreen(new_colour);
  StepTransition();
  gFramesBehind = 0;
}

// Frames until the running transition has ended, or limit + 1 when it has not by then.
inline int FramesUntilEnd(int limit, int frames_behind = 0) {
  for (int frame = 1; frame <= limit; ++frame) {
    RunTransitionFrame(kNewColour, frames_behind);
    if (gTransition.type == 0) return frame;
  }
  return limit + 1;
}
