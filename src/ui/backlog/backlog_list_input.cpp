/*
 * Turns the pointer, its buttons and the wheel into the backlog list's hover, scroll position,
 * knob drag, voice replays and closing. HoverBacklogList stores the hovered control in
 * gBacklogList.hover, and clicks and the per-frame tick act on that stored value rather than
 * testing the pointer again. Every change of gBacklogPosition is followed by RenderBacklogPage. A
 * click on the bar sets dragging, and until ReleaseBacklogList clears it, hovering only moves the
 * position with the pointer's y.
 */
#include <algorithm>

#include "core/config/game_config.h"
#include "core/input/input_globals.h"
#include "sound/sound_channels.h"
#include "ui/backlog/backlog.h"
#include "ui/backlog/backlog_list.h"
#include "ui/definitions/system_definitions.h"

namespace {

constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

int32_t Cfg(int cell) {
  return gConfig[static_cast<size_t>(cell)];
}

int32_t RowCount() {
  return static_cast<int32_t>(gBacklogRows.size());
}

bool Within(int32_t value, int32_t start, int32_t length) {
  return start <= value && value < start + length;
}

// The position the knob shows with the pointer at y. A track without length leaves the
// position as it is.
void DragTo(int32_t y) {
  // The top of the track maps to the oldest position and the bottom to 1. With 30 rows, 10 visible
  // and a track of 100, along 0 gives 21*100/100+1 = 22, along 50 gives 11 and along 100 gives 1.
  // The 64-bit product cannot overflow, and the floor of 1 covers lists shorter than the view.
  const int32_t track = Cfg(CfgBacklogTrackEnd);
  if (track <= 0) return;
  const BacklogListState& list = gBacklogList;
  const int32_t along = std::clamp(
      y - (Cfg(CfgBacklogBarY) + Cfg(CfgBacklogTrackTop) + list.knob.height / 2), 0, track);
  const int64_t position =
      int64_t{RowCount() - list.visible_rows + 1} * (track - along) / track + 1;
  const auto dragged = static_cast<int32_t>(std::max<int64_t>(position, 1));
  // The page shows the position already: moves within a row's share of the track redraw nothing.
  if (dragged == gBacklogPosition) return;
  gBacklogPosition = dragged;
  RenderBacklogPage();
}

int32_t ButtonColumnHover(int32_t y) {
  const BacklogListState& list = gBacklogList;
  const int32_t bar_y = Cfg(CfgBacklogBarY);
  int32_t hover = kBacklogHoverNone;
  if (bar_y + Cfg(CfgBacklogTrackTop) <= y &&
      y < bar_y + Cfg(CfgBacklogTrackEnd) + list.knob.height) {
    hover = kBacklogHoverBar;
  }
  if (Within(y, bar_y + Cfg(CfgBacklogUpY), list.button.height)) hover = kBacklogHoverUp;
  if (Within(y, bar_y + Cfg(CfgBacklogDownY), list.button.height)) hover = kBacklogHoverDown;
  return hover;
}

int32_t HoverAt(int32_t x, int32_t y) {
  const BacklogListState& list = gBacklogList;
  // Later tests override earlier ones: a voice button beats the exit button, which beats the
  // button column.
  int32_t hover = kBacklogHoverNone;
  if (Within(x, Cfg(CfgBacklogBarX) + Cfg(CfgBacklogButtonX), list.button.width)) {
    hover = ButtonColumnHover(y);
  }
  const DefinedRect& exit = gSystemDefs.backlog_exit;
  if (exit.left <= x && x < exit.right && exit.top <= y && y < exit.bottom) {
    hover = kBacklogHoverExit;
  }
  const int32_t pitch = Cfg(CfgBacklogRowPitch);
  for (int32_t i = 0; i < list.visible_rows; ++i) {
    if (gBacklogRowVoices[static_cast<size_t>(i)].empty()) continue;
    if (Within(x, Cfg(CfgBacklogVoiceX), list.voice_button.width) &&
        Within(y, Cfg(CfgBacklogCanvasY) + pitch * i, list.voice_button.height)) {
      hover = kBacklogHoverFirstVoice + i;
    }
  }
  return hover;
}

bool ScrollUp() {
  // The position can rise to one past the row count: with 30 rows, 30 goes to 31 and 31 stays.
  if (RowCount() - gBacklogPosition < 0) return false;
  ++gBacklogPosition;
  return true;
}

bool ScrollDown() {
  if (gBacklogPosition <= 1) return false;
  --gBacklogPosition;
  return true;
}

}  // namespace

void HoverBacklogList() {
  if (gBacklogList.dragging) return DragTo(gMouseY);
  gBacklogList.hover = HoverAt(gMouseX, gMouseY);
}

void ClickBacklogList(int buttons) {
  // The right button closes the list whatever is hovered, and it wins over a left button in the
  // same mask.
  if (buttons & kRightButton) return CloseBacklogList();
  if ((buttons & kLeftButton) == 0) return;
  BacklogListState& list = gBacklogList;
  // HoverAt only sets voice hovers on rows whose entry is not empty; the row index is the hover
  // minus 10.
  if (list.hover >= kBacklogHoverFirstVoice) {
    PlayVoice(gBacklogRowVoices[static_cast<size_t>(list.hover - kBacklogHoverFirstVoice)]);
  } else if (list.hover == kBacklogHoverExit) {
    CloseBacklogList();
  } else if (list.hover == kBacklogHoverBar) {
    list.dragging = true;
    // Dragging starts even when every row fits, but the first jump only happens when there are
    // more rows than the view holds.
    if (RowCount() > list.visible_rows) DragTo(gMouseY);
  }
}

void ReleaseBacklogList() {
  gBacklogList.dragging = false;
}

void WheelBacklogList() {
  // Wheel up moves one row older and wheel down one row newer; the canvas is redrawn only when the
  // position changed.
  const bool moved = gWheelDelta > 0 ? ScrollUp() : gWheelDelta < 0 && ScrollDown();
  if (moved) RenderBacklogPage();
}

void TickBacklogList() {
  // Scrolls only while the left button is still held, and each call moves at most one row.
  if ((gMouseButtons & kLeftButton) == 0) return;
  bool moved = false;
  if (gBacklogList.hover == kBacklogHoverUp) moved = ScrollUp();
  if (gBacklogList.hover == kBacklogHoverDown) moved = ScrollDown();
  if (moved) RenderBacklogPage();
}
