#include "stage/movies/picture_scroll.h"

#include <algorithm>
#include <cstdint>

#include "common/screen_origin.h"
#include "common/script_error.h"
#include "core/config/game_config.h"
#include "core/extras_calls.h"
#include "core/input/input_globals.h"
#include "core/ui_calls.h"
#include "platform/draw.h"
#include "platform/graph.h"
#include "platform/input_state.h"
#include "platform/soft_image.h"
#include "platform/window.h"
#include "sound/sound_update.h"
#include "stage/images/cached_image_holds.h"
#include "stage/images/image_cache.h"
#include "stage/images/soft_image_copy.h"
#include "stage/layers/background_layer.h"

namespace {

constexpr int kMenuWhileScrolling = 3;

// Where the picture starts, which way it moves, how far, and the view it ends on.
struct ScrollPath {
  int64_t start_x = 0;
  int64_t start_y = 0;
  int dx = 0;
  int dy = 0;
  int64_t distance = 0;
  int64_t view_x = 0;
  int64_t view_y = 0;
};

ScrollPath PathOf(int direction, int64_t w, int64_t h) {
  const int64_t W = gScreenWidth, H = gScreenHeight;
  switch (direction) {
    case 0:
      return {0, H - h, 0, 1, h - H, 0, 0};
    case 1:
      return {W - w, 0, 1, 0, w - W, 0, 0};
    case 2:
      return {0, 0, 0, -1, h - H, 0, h - H};
    default:
      return {0, 0, -1, 0, w - W, w - W, 0};
  }
}

// The screen-size view of the picture at (x, y), clipped to the picture, on black.
int ViewOf(int picture, int64_t x, int64_t y, int64_t w, int64_t h) {
  int view = MakeARGB8ColorSoftImage(gScreenWidth, gScreenHeight);
  FillSoftImage(view, 0, 0, 0, 255);
  int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  int64_t right = std::min<int64_t>(x + gScreenWidth, w);
  int64_t bottom = std::min<int64_t>(y + gScreenHeight, h);
  if (right > left && bottom > top)
    CopySoftImageRect(view, static_cast<int>(left - x), static_cast<int>(top - y), picture,
                      static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                      static_cast<int>(bottom));
  return view;
}

// One presented frame of the scroll: the picture alone at the position. The graph is made again
// when a device reset took it.
void DrawScrollFrame(int picture, int& graph, int64_t x, int64_t y) {
  ClearDrawScreen();
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
  int sx = static_cast<int>(gScreenOriginX + x), sy = static_cast<int>(gScreenOriginY + y);
  if (DrawGraph(sx, sy, graph, 0) == -1) {
    graph = CreateGraphFromSoftImage(picture);
    DrawGraph(sx, sy, graph, 0);
  }
  ScreenFlip();
}

// Steps until the distance is covered, a button is held or the window closes. Each step keeps
// the sound going and takes the window's messages; a button that ends it is taken as already
// handed out, so the press does not reach the scene after.
void RunScroll(int picture, const ScrollPath& path, int step) {
  int graph = CreateGraphFromSoftImage(picture);
  for (int64_t l = 0; l < path.distance; l += step) {
    UpdateSound();
    if (ProcessMessage() == -1) break;
    int held = GetMouseInput();
    if (held != 0) {
      gMouseButtons |= held;
      break;
    }
    DrawScrollFrame(picture, graph, path.start_x + l * path.dx, path.start_y + l * path.dy);
  }
  DeleteGraph(graph);
}

}  // namespace

void ScrollImage(const std::string& name, int direction, int speed) {
  if (gScrollImageTestHook) return gScrollImageTestHook(name, direction, speed);
  if (direction < 0 || direction > 3 || speed < 0 || speed > 5) {
    ReportScriptError(1, "SCROLL:" + name + ": direction " + std::to_string(direction) +
                             " and speed " + std::to_string(speed) + " are not 0..3 and 0..5");
    return;
  }
  gExtrasCalls.MarkCgSeen(name);
  int w = 0, h = 0;
  int picture = LoadImageCached(name, &w, &h);
  if (picture == -1) return;
  HoldCachedImage(picture);
  gUiCalls.UpdateMenuItemStates(kMenuWhileScrolling);
  ScrollPath path = PathOf(direction, w, h);
  ShowScrollView(name, ViewOf(picture, path.view_x, path.view_y, w, h));
  RunScroll(picture, path, 1 << speed);
  ReleaseCachedImage(picture);
  gUiCalls.UpdateMenuItemStates(0);
}
