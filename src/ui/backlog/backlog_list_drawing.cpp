/*
 * Draws the backlog list overlay from gBacklogList, which the input handlers and RenderBacklogPage
 * keep up to date. It draws the backdrop, the scroll bar with its up and down buttons and knob,
 * the row canvas, the exit button and a replay button for each visible row that has a voice. Every
 * position is a game configuration cell, or a sum of them, offset by the screen origin, and each
 * hovered control swaps in its hovered part.
 */
#include <algorithm>

#include "common/screen_origin.h"
#include "core/config/game_config.h"
#include "platform/draw.h"
#include "ui/backlog/backlog_list.h"
#include "ui/definitions/system_definitions.h"
#include "ui/window/system_parts.h"

namespace {

// The hover overlay is drawn this many pixels up and to the left of the button it marks.
constexpr int kOverlayInset = 2;

int32_t Cfg(int cell) {
  return gConfig[static_cast<size_t>(cell)];
}

// A pair whose graph is -1 has no graph built yet and is skipped.
void DrawAt(const ImagePair& pair, int32_t x, int32_t y) {
  if (pair.graph != -1) DrawGraph(gScreenOriginX + x, gScreenOriginY + y, pair.graph, 1);
}

void DrawPart(int part, int32_t x, int32_t y) {
  DrawAt(gBacklogParts[static_cast<size_t>(part)], x, y);
}

void DrawButtons(const BacklogListState& list) {
  const int32_t x = Cfg(CfgBacklogBarX) + Cfg(CfgBacklogButtonX);
  const int32_t up_y = Cfg(CfgBacklogBarY) + Cfg(CfgBacklogUpY);
  const int32_t down_y = Cfg(CfgBacklogBarY) + Cfg(CfgBacklogDownY);
  // Button type 1 draws no up or down part at all, only the overlay over whichever of the two is
  // hovered.
  if (gSystemDefs.backlog_button_type == 1) {
    if (list.hover == kBacklogHoverUp)
      DrawAt(list.overlay, x - kOverlayInset, up_y - kOverlayInset);
    if (list.hover == kBacklogHoverDown) {
      DrawAt(list.overlay, x - kOverlayInset, down_y - kOverlayInset);
    }
    return;
  }
  DrawPart(list.hover == kBacklogHoverUp ? kPartUpHovered : kPartUp, x, up_y);
  DrawPart(list.hover == kBacklogHoverDown ? kPartDownHovered : kPartDown, x, down_y);
}

void DrawVoiceButtons(const BacklogListState& list) {
  // Row i's button sits i row pitches below the canvas top: with the canvas at y 100 and a pitch
  // of 40, row 2's button is at y 180.
  for (int32_t i = 0; i < list.visible_rows; ++i) {
    if (gBacklogRowVoices[static_cast<size_t>(i)].empty()) continue;
    const bool hovered = list.hover == kBacklogHoverFirstVoice + i;
    DrawPart(hovered ? kPartVoiceHovered : kPartVoice, Cfg(CfgBacklogVoiceX),
             Cfg(CfgBacklogCanvasY) + Cfg(CfgBacklogRowPitch) * i);
  }
}

// The picture, or BLOG_DARK's colour over the game screen at its opacity: the pixels of a
// screen-size picture of that colour.
void DrawBackdrop(const BacklogListState& list) {
  const BacklogBackdrop& dark = gSystemDefs.backlog_backdrop;
  // Alpha 0 selects the picture. Otherwise a box covers the screen at that alpha, with each
  // channel clamped to 0..255, so a red of 300 counts as 255.
  if (dark.alpha == 0) return DrawAt(list.backdrop, 0, 0);
  const auto channel = [](int32_t value) {
    return static_cast<uint32_t>(std::clamp(value, 0, 255));
  };
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, dark.alpha);
  DrawBox(gScreenOriginX, gScreenOriginY, gScreenOriginX + gScreenWidth,
          gScreenOriginY + gScreenHeight,
          channel(dark.red) << 16 | channel(dark.green) << 8 | channel(dark.blue), 1);
  // Back to opaque, so the parts drawn after the backdrop are not drawn at its alpha.
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
}

}  // namespace

void DrawBacklogList() {
  const BacklogListState& list = gBacklogList;
  // Later draws cover earlier ones, so the voice buttons land over the canvas and the canvas lands
  // over the bar wherever they overlap.
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
  DrawBackdrop(list);
  DrawPart(kPartBar, Cfg(CfgBacklogBarX), Cfg(CfgBacklogBarY));
  DrawButtons(list);
  DrawPart(kPartKnob, Cfg(CfgBacklogBarX) + Cfg(CfgBacklogKnobX),
           Cfg(CfgBacklogBarY) + Cfg(CfgBacklogTrackTop) + list.knob_offset);
  DrawAt(list.canvas, Cfg(CfgBacklogCanvasX), Cfg(CfgBacklogCanvasY));
  const DefinedRect& exit = gSystemDefs.backlog_exit;
  DrawPart(list.hover == kBacklogHoverExit ? kPartExitHovered : kPartExit, exit.left, exit.top);
  DrawVoiceButtons(list);
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 255);
}
