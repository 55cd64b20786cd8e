/*
 * Draws the quick buttons each frame. The origin is the window offset plus the screen origin and
 * the caller's y offset. Skip and auto are lit first to follow their modes. Each present,
 * unskipped button is then drawn at its alpha, either zoomed around its centre or plainly, and
 * style 1's hover overlay is drawn last at full alpha. Zoom is kept on each button between calls:
 * it grows by 10 per call while hovered, up to the grow limit, and shrinks by 5 otherwise. The
 * blend mode is left at full alpha for later drawing.
 */
#include <algorithm>
#include <cstdint>

#include "common/message_state.h"
#include "common/screen_origin.h"
#include "core/config/game_config.h"
#include "platform/draw.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/window/quick_button_layout.h"
#include "ui/window/quick_buttons.h"

namespace {

constexpr int kSkipButton = 1;
constexpr int kAutoButton = 4;
constexpr int kHideButton = 2;  // has an overlay picture of its own
constexpr int kGrowStep = 10;
constexpr int kShrinkStep = 5;

// Far outside any screen, so that script-set positions cannot overflow a draw.
int ScreenCoordinate(int64_t value) {
  constexpr int64_t kFarOff = int64_t{1} << 24;
  return static_cast<int>(std::clamp(value, -kFarOff, kFarOff));
}

// A button lit by its mode shows so while the mode lasts; hovering takes precedence.
void FollowMode(int n, bool on) {
  QuickButton& button = QuickButtonAt(n);
  if (button.state == kQuickButtonAbsent || button.state == kQuickButtonHovered) return;
  button.state = on ? kQuickButtonOn : kQuickButtonNormal;
}

// -1 for a button skipped in this frame, else its draw alpha.
int DrawAlpha(int n) {
  const int32_t play_state = gSystemVariables[SysPlayState];
  // The end button hidden in play is checked first. Outside a replay, or for buttons other than
  // 5..8, the alpha is full. In a replay, style 1 drops those buttons, style 2 draws them at 128,
  // and any other style draws them fully.
  if (IsHiddenInPlay(n)) return -1;
  if (play_state != kReplay || !IsReplayHiddenButton(n)) return 255;
  if (gReplayButtonStyle == 1) return -1;
  return gReplayButtonStyle == 2 ? 128 : 255;
}

int StateGraph(const QuickButton& button) {
  // Style 1 loads no hover picture, so a hovered button shows its normal picture and the overlay
  // marks the hover.
  if (gQuickButtonType == 1) {
    return button.pictures[button.state == kQuickButtonOn ? kQuickButtonOn : kQuickButtonNormal]
        .graph;
  }
  // Other styles index the pictures by state; the caller skips absent (-1) buttons, so the index
  // is 0..2.
  return button.pictures[static_cast<size_t>(button.state)].graph;
}

void Grow(int n, QuickButton& button) {
  // With a limit of 30, three calls while hovered reach 30, and six calls away bring it back to 0.
  if (n == gQuickButtons.hovered) {
    button.zoom = std::min(button.zoom + kGrowStep, gQuickButtonGrowLimit);
  } else {
    button.zoom = std::max(button.zoom - kShrinkStep, 0);
  }
}

// Centred on its cell, each side at (zoom + 100) / 200 of the picture's size.
void DrawZoomed(const QuickButton& button, int64_t left, int64_t top) {
  // Zoom 0 gives halves of the picture's own size, and zoom 100 doubles it: a 40-wide button then
  // spans 80, centred at left + 20.
  const int64_t half_width = int64_t{button.width} * (button.zoom + 100) / 200;
  const int64_t half_height = int64_t{button.height} * (button.zoom + 100) / 200;
  const int64_t centre_x = left + button.width / 2;
  const int64_t centre_y = top + button.height / 2;
  DrawExtendGraph(ScreenCoordinate(centre_x - half_width), ScreenCoordinate(centre_y - half_height),
                  ScreenCoordinate(centre_x + half_width), ScreenCoordinate(centre_y + half_height),
                  StateGraph(button), 1);
}

void DrawPlain(const QuickButton& button, int64_t left, int64_t top) {
  // Style 0 shifts a hovered button's hover picture by the overlay offset.
  if (gQuickButtonType == 0 && button.state == kQuickButtonHovered) {
    left += gQuickButtonOverlayX;
    top += gQuickButtonOverlayY;
  }
  DrawGraph(ScreenCoordinate(left), ScreenCoordinate(top), StateGraph(button), 1);
}

void DrawHoverOverlay(const QuickButtonOrigin& origin) {
  const int n = gQuickButtons.hovered;
  // Drawn after every button so it lies on top; button 2 takes the second overlay.
  if (gQuickButtonType != 1 || n == 0) return;
  const ImagePair& overlay =
      n == kHideButton ? gQuickButtons.hover_overlay_2 : gQuickButtons.hover_overlay;
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
  DrawGraph(ScreenCoordinate(origin.x + QuickButtonX(n) + gQuickButtonOverlayX),
            ScreenCoordinate(origin.y + QuickButtonY(n) + gQuickButtonOverlayY), overlay.graph, 1);
}

}  // namespace

void DrawQuickButtons(int y_offset) {
  QuickButtonOrigin origin = QuickButtonWindowOffset();
  origin.x += gScreenOriginX;
  // The sums are kept in 64 bits and clamped only at the draw, so large script-set positions
  // cannot wrap.
  origin.y += int64_t{gScreenOriginY} + y_offset;
  FollowMode(kSkipButton, gSkipMode != 0);
  FollowMode(kAutoButton, gAutoMode != 0);
  for (int n = 1; n <= kQuickButtonCount; ++n) {
    QuickButton& button = QuickButtonAt(n);
    if (button.state == kQuickButtonAbsent) continue;
    const int alpha = DrawAlpha(n);
    if (alpha < 0) continue;
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, alpha);
    const int64_t left = origin.x + QuickButtonX(n);
    const int64_t top = origin.y + QuickButtonY(n);
    if (gQuickButtonGrowLimit > 0) Grow(n, button);
    if (button.zoom > 0) {
      DrawZoomed(button, left, top);
    } else {
      DrawPlain(button, left, top);
    }
  }
  DrawHoverOverlay(origin);
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
}
