#pragma once

#include <cstdint>

// The stage layers' drawers, each at the screen origin plus the shake. Those that change the draw
// alpha put it back to 255.

// The background by its mode (still picture with its parts, zoomable composite with its pan and
// zoom step, movie), then the overlay when it lies with the background (SysOverlayLayer 1).
void DrawBackground();

// The still background picture and its parts with its top-left at (x, y), without the shake.
void DrawStillBackgroundAt(int64_t x, int64_t y);

// The standing characters in the draw order of SysSpriteOrder, or the freely placed slots.
void DrawSprites();

// One standing position's base and parts with the base at (x, y) of the game screen, transparent,
// at the draw alpha set; its cache entries are kept in use as the stage's own drawing keeps them.
void DrawSpriteSlotAt(int position, int32_t x, int32_t y);

// Which standing position is drawn i-th (furthest back first) of count (1..5) shown.
int PositionDrawn(int i, int32_t count);

// The overlay, when it exists and SysOverlayLayer is layer.
void DrawOverlayImage(int layer);

// The script objects whose layer key is key, at their positions and alphas.
void DrawScriptObjects(int key);

// The same objects blended into gScreenCapture, for the scene drawn in memory.
void BlendLayerObjects(int key);
