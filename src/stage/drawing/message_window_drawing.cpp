/*
 * Draws the message window block and the click-wait icon. It also places the name plate, both for
 * these drawers and for the in-memory scene render. AdvanceWindowFade steps the shared gWindowFade
 * once per call and returns the alphas that DrawWindowBlock uses. The window's position comes from
 * the SysWindowX/Y cells and its kind from SysSaveWindowKind. The icon keeps its own counters in
 * gClickWaitAnim, which advance only on frames in which the icon shows.
 */
#include "stage/drawing/message_window_drawing.h"

#include <cstdint>

#include "common/message_state.h"
#include "common/message_window.h"
#include "common/routing.h"
#include "common/screen_origin.h"
#include "core/config/game_config.h"
#include "core/extras_calls.h"
#include "core/ui_calls.h"
#include "platform/draw.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/drawing/draw_position.h"
#include "stage/layers/layer_records.h"

namespace {

constexpr int32_t kNormalWindow = 0;
constexpr int32_t kFullScreenText = 1;
constexpr int32_t kCustomWindow = 2;
// Configuration cells of the name box and the click-wait icon.
constexpr int CfgNameCanvasX = 49;
constexpr int CfgNameCanvasY = 50;
constexpr int CfgClickWaitPingPong = 85;
constexpr int CfgClickWaitFrames = 86;
constexpr int CfgClickWaitDuration = 87;
constexpr int CfgClickWaitX = 88;
constexpr int CfgClickWaitY = 89;

int32_t S(int cell) {
  return gSystemVariables[cell];
}

int32_t WindowKind() {
  return S(SysSaveWindowKind);
}

// A point of the game screen at the window position plus (dx, dy).
struct Point {
  int x;
  int y;
};
Point AtScreen(int64_t x, int64_t y) {
  return {DrawPosition(int64_t{gScreenOriginX} + x), DrawPosition(int64_t{gScreenOriginY} + y)};
}
Point AtWindow(int64_t dx, int64_t dy) {
  return AtScreen(S(SysWindowX) + dx, S(SysWindowY) + dy);
}

void DrawAt(Point at, int graph) {
  DrawGraph(at.x, at.y, graph, 1);
}

void DrawFace(int32_t kind) {
  if (gFaceState.shown == 0) return;
  int64_t x = int64_t{gScreenOriginX} + gFaceState.x;
  int64_t y = int64_t{gScreenOriginY} + gFaceState.y;
  DrawGraph(DrawPosition(x), DrawPosition(y), gFaceState.base.graph, 1);
  if (gFaceState.part.graph != -1) {
    DrawGraph(DrawPosition(x + gFaceState.part_offset_x),
              DrawPosition(y + gFaceState.part_offset_y), gFaceState.part.graph, 1);
  }
  // The face frame sits at the window origin and is left out in full-screen text mode.
  if (kind != kFullScreenText && gTextWindowImages.face_frame.graph != -1) {
    DrawAt(AtWindow(0, 0), gTextWindowImages.face_frame.graph);
  }
}

void DrawNamePlate(int32_t text_alpha) {
  if (gNamePlateState == 0) return;
  NamePlatePlacement placement = PlaceNamePlate();
  if (placement.with_plate) {
    // The plate takes the settings' window alpha, not the fading one, and the text alpha is then
    // set again for the canvas.
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, gSettings[SettingWindowAlpha]);
    DrawAt(AtScreen(placement.plate_x, placement.plate_y), gTextWindowImages.name_plate.graph);
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, text_alpha);
  }
  DrawAt(AtScreen(placement.canvas_x, placement.canvas_y), gTextWindowImages.name_canvas.graph);
}

// The frame shown of the icon strip: counting up, or up and back down in ping-pong.
int32_t ClickWaitFrameShown() {
  ClickWaitAnim& anim = gClickWaitAnim;
  // The frame moves on once tick reaches the configured duration; a duration of 0 or less moves it
  // every call.
  if (++anim.tick >= gConfig[CfgClickWaitDuration]) {
    anim.frame += 1;
    anim.tick = 0;
  }
  int64_t frames = gConfig[CfgClickWaitFrames];
  if (gConfig[CfgClickWaitPingPong] == 0) {
    if (anim.frame >= frames) anim.frame = 0;
    return anim.frame;
  }
  // Ping-pong example: with 4 frames the counter runs 0 to 5 and shows 0, 1, 2, 3, 2, 1 before
  // wrapping to 0.
  if (anim.frame >= 2 * frames - 2) anim.frame = 0;
  return static_cast<int32_t>(anim.frame < frames ? anim.frame : 2 * frames - 2 - anim.frame);
}

bool ClickWaitIconShows() {
  // The icon shows only in a plain script scene with no overlay, waiting on a page, not skipping,
  // with gTextState 0.
  return gOverlayScreen == kOverlayNone && gSceneMode == kSceneScript && gWaitState == kWaitPage &&
         gSkipMode == 0 && gTextState == 0;
}

}  // namespace

NamePlatePlacement PlaceNamePlate() {
  NamePlatePlacement placement;
  int64_t x = S(SysWindowX);
  int64_t y = S(SysWindowY);
  // Example: window (100, 400), plate offset (10, -40), canvas offset (8, 4) put the plate at
  // (110, 360) and the canvas at (118, 364); with a separate name box the canvas lies at (108,
  // 404).
  placement.with_plate = gConfig[CfgSeparateNameBox] == 0;
  if (placement.with_plate) {
    x += S(SysNamePlateX);
    y += S(SysNamePlateY);
    placement.plate_x = x;
    placement.plate_y = y;
  }
  placement.canvas_x = x + gConfig[CfgNameCanvasX];
  placement.canvas_y = y + gConfig[CfgNameCanvasY];
  return placement;
}

WindowAlphas AdvanceWindowFade() {
  WindowFade& fade = gWindowFade;
  int64_t window_alpha = gSettings[SettingWindowAlpha];
  // With no fade running, the window uses the settings alpha and the text is fully opaque.
  if (fade.frames_left == 0) return {static_cast<int32_t>(window_alpha), 255};
  fade.level += fade.step;
  fade.frames_left -= 1;
  if (fade.frames_left == 0) {
    fade.level = fade.target;
    if (fade.target == kWindowFadeShown) gSystemVariables[SysWindowVisible] = 1;
  }
  // The window alpha is the level times the settings alpha shifted down 16 bits, and the text
  // alpha is the level shifted down 8; e.g. level 32768 with alpha 200 gives 100 and 128.
  return {static_cast<int32_t>(fade.level * window_alpha >> 16), fade.level >> 8};
}

void DrawWindowBlock(const WindowAlphas& alphas) {
  // A hidden window still draws while a fade runs, so a fade-in is seen before SysWindowVisible
  // becomes 1.
  if (S(SysWindowVisible) == 0 && gWindowFade.frames_left == 0) return;
  int32_t kind = WindowKind();
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, alphas.window);
  if (kind != kFullScreenText) DrawAt(AtWindow(0, 0), gTextWindowImages.window.graph);
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, alphas.text);
  gUiCalls.DrawMessageText(alphas.text);
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, alphas.text);
  DrawFace(kind);
  if (alphas.window != 0 && kind != kFullScreenText && gTextWindowImages.window_over.graph != -1) {
    DrawAt(AtWindow(0, 0), gTextWindowImages.window_over.graph);
  }
  DrawNamePlate(alphas.text);
  gUiCalls.DrawQuickButtons(0);
  gExtrasCalls.RunAfterMessageWindowHook();
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
}

void DrawClickWaitIcon() {
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
  if (!ClickWaitIconShows()) return;
  int32_t frame = ClickWaitFrameShown();
  const TextWindowImages& images = gTextWindowImages;
  Point at{};
  switch (WindowKind()) {
    case kNormalWindow:
      at = AtWindow(gConfig[CfgClickWaitX], gConfig[CfgClickWaitY]);
      break;
    case kFullScreenText:
    case kCustomWindow:
      at = AtWindow(S(SysClickIconX), S(SysClickIconY));
      break;
    default:
      // An unknown window kind draws no icon, though the animation has already advanced this
      // frame.
      return;
  }
  // The strip runs horizontally and the frame picks its column, e.g. frame 2 at width 32 reads
  // from x 64.
  DrawRectGraph(at.x, at.y, frame * images.click_wait_frame_width, 0, images.click_wait_frame_width,
                images.click_wait_frame_height, images.click_wait.graph, 1);
}
