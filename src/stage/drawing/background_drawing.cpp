/*
 * Draws the background each frame by the mode in the SysBackgroundMode cell: a still picture with
 * its parts, a zoomable composite whose pan and zoom advance one step per drawn frame, or a movie.
 * Positions are summed wide from the screen origin and the shake offsets, then clamped by
 * DrawPosition. After the background, DrawBackground draws the overlay whose layer cell is 1.
 */
#include <algorithm>
#include <cstdint>

#include "common/moving_pictures.h"
#include "common/screen_origin.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/stage_calls.h"
#include "platform/draw.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/drawing/draw_position.h"
#include "stage/drawing/layer_drawing.h"
#include "stage/drawing/part_redraw.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/shake_state.h"
#include "stage/movies/movie_background.h"

namespace {

constexpr int32_t kStillPicture = 0;
constexpr int32_t kZoomArmed = 1;
constexpr int32_t kZoomShown = 2;
constexpr int32_t kZoomEnding = 3;
constexpr int32_t kMovieBackground = 4;
// A zoom of 1000 is natural size; Zoomed divides by it, so 2000 doubles every distance from the
// centre.
constexpr int64_t kNaturalZoom = 1000;

int32_t& Cell(int index) {
  return gSystemVariables[index];
}

// Scripts write these cells; the pan adds its steps to them as the wrapping sum.
void Advance(int32_t& value, int32_t step) {
  // The sum is taken unsigned, so a step that overflows wraps instead of being undefined signed
  // overflow.
  value = static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(step));
}

void DrawStillBackground() {
  DrawStillBackgroundAt(int64_t{gScreenOriginX} + gShakeOffset.x + gBackgroundShakeOffset.x,
                        int64_t{gScreenOriginY} + gShakeOffset.y + gBackgroundShakeOffset.y);
}

// One frame of the pan and zoom; the centre lands on its target with the last frame, the zoom
// keeps what its steps made of it.
void StepZoom() {
  // A frame count of 0 means no pan is running, and the cells stay as scripts set them.
  if (Cell(SysBackgroundZoomFrames) == 0) return;
  Advance(Cell(SysBackgroundCentreX), Cell(SysBackgroundStepX));
  Advance(Cell(SysBackgroundCentreY), Cell(SysBackgroundStepY));
  Advance(Cell(SysBackgroundZoom), Cell(SysBackgroundZoomStep));
  Advance(Cell(SysBackgroundZoomFrames), -1);
  if (Cell(SysBackgroundZoomFrames) == 0) {
    Cell(SysBackgroundCentreX) = Cell(SysBackgroundTargetX);
    Cell(SysBackgroundCentreY) = Cell(SysBackgroundTargetY);
  }
}

// The screen coordinate of composite coordinate `at` with `centre` at the screen's middle.
int64_t Zoomed(int64_t at, int64_t centre, int64_t zoom, int64_t screen_size) {
  // Example: at 0, centre 400, zoom 2000, screen 800 gives (0 - 400) * 2000 / 1000 + 400 = -400,
  // so the left edge lies 400 pixels off screen.
  return (at - centre) * zoom / kNaturalZoom + screen_size / 2;
}

void DrawZoomComposite() {
  StepZoom();
  // The centre and zoom cells are scaled by 256; the shift keeps whole units, e.g. a zoom cell of
  // 256000 gives 1000.
  int64_t cx = Cell(SysBackgroundCentreX) >> 8;
  int64_t cy = Cell(SysBackgroundCentreY) >> 8;
  int64_t zoom = Cell(SysBackgroundZoom) >> 8;
  int64_t x = int64_t{gScreenOriginX} + gShakeOffset.x;
  int64_t y = int64_t{gScreenOriginY} + gShakeOffset.y;
  // The corners (0, 0) and (SysBackgroundWidth, SysBackgroundHeight) are each mapped through
  // Zoomed; only the general shake applies here, not the background shake.
  DrawExtendGraph(DrawPosition(x + Zoomed(0, cx, zoom, gScreenWidth)),
                  DrawPosition(y + Zoomed(0, cy, zoom, gScreenHeight)),
                  DrawPosition(x + Zoomed(Cell(SysBackgroundWidth), cx, zoom, gScreenWidth)),
                  DrawPosition(y + Zoomed(Cell(SysBackgroundHeight), cy, zoom, gScreenHeight)),
                  gBackgroundImages.zoom.graph, 0);
}

void DrawMovieBackground() {
  RestartStoppedMovie();
  DrawExtendGraph(gScreenOriginX, gScreenOriginY, gScreenOriginX + gScreenWidth,
                  gScreenOriginY + gScreenHeight, gMovieGraph, 0);
}

}  // namespace

void DrawStillBackgroundAt(int64_t x, int64_t y) {
  if (gBackgroundImages.still.graph != -1 &&
      DrawGraph(DrawPosition(x), DrawPosition(y), gBackgroundImages.still.graph, 0) == -1) {
    ReportScriptError(1, Sjis("描画エラー:") + gBackgroundName,
                      "the background " + gBackgroundName + " could not be drawn");
  }
  // The count and each listed index are bounded, so a bad list cannot read outside the part
  // arrays.
  int32_t count = std::clamp(gBackgroundPartList.count, 0, kBackgroundParts);
  for (int i = 0; i < count; ++i) {
    int32_t index = gBackgroundPartList.parts[i];
    if (index < 0 || index >= kBackgroundPartEntries) continue;
    LayerPicture& part = gSpriteCaches.background_parts[index];
    DrawLayerPart(part, DrawPosition(x + part.offset_x), DrawPosition(y + part.offset_y));
  }
}

void DrawBackground() {
  switch (Cell(SysBackgroundMode)) {
    case kStillPicture:
    case kZoomArmed:
      DrawStillBackground();
      break;
    case kZoomShown:
    case kZoomEnding:
      DrawZoomComposite();
      break;
    case kMovieBackground:
      DrawMovieBackground();
      break;
    default:
      break;
  }
  DrawOverlayImage(1);
}
