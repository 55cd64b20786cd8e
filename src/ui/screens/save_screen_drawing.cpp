/*
 * Draws the save/load screen each frame from gSaveScreen: the base picture, the current page's tab
 * lit, the slot panels with their pictures and latest-save marker, the hovered button or tab, the
 * mode button, the separate preview and the active action's button. Each part is cut from the lit
 * or hover page picture at the same rectangle it occupies on screen, shifted by the screen origin.
 * Blending starts at full alpha and ends switched off, so later drawing is not blended.
 */
#include "common/screen_origin.h"
#include "core/config/game_config.h"
#include "core/loop/frame_clock.h"
#include "platform/draw.h"
#include "ui/definitions/system_definitions.h"
#include "ui/save/save_state.h"
#include "ui/screens/save_screen.h"
#include "ui/screens/save_screen_layout.h"

namespace {

constexpr int CfgPreviewX = 128;
constexpr int CfgPreviewY = 129;
constexpr int CfgThumbnailInPanel = 130;
constexpr int CfgMarkerX = 172;
constexpr int CfgMarkerY = 173;
constexpr int CfgModeButtons = 155;
constexpr int kLitButtonAlpha = 200;
constexpr int kLitTabAlpha = 150;

void DrawAt(const ImagePair& pair, int32_t x, int32_t y) {
  // A pair without a graph (-1) draws nothing, so an optional picture such as the marker may
  // simply be absent.
  if (pair.graph != -1) DrawGraph(gScreenOriginX + x, gScreenOriginY + y, pair.graph, 1);
}

// The rectangle of a page picture at the same place on the screen.
void DrawPart(const PictureParts& parts, const ScreenRect& rect) {
  // Source and destination share left and top, so picture coordinates are screen coordinates less
  // the origin; right and bottom are exclusive, so width is right - left.
  DrawPicturePart(parts, gScreenOriginX + rect.left, gScreenOriginY + rect.top, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top);
}

// From the hover picture; without one, the lit picture half seen.
void DrawHovered(const SaveScreenState& screen, const ScreenRect& rect, int lit_alpha) {
  if (screen.hover.Present()) return DrawPart(screen.hover, rect);
  // Alpha is put back to 255 afterwards so everything drawn after this is opaque again.
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, lit_alpha);
  DrawPart(screen.lit, rect);
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
}

// A panel past the last slot (SlotOfPanel 0) is skipped whole; every other panel gets its frame,
// and the slot picture and marker only when the slot's file exists.
void DrawPanels(const SaveScreenState& screen) {
  for (int panel = 0; panel < static_cast<int>(screen.panels.size()); ++panel) {
    const int slot = SlotOfPanel(gSaveScreenPage, panel);
    if (slot == 0) continue;
    const ScreenRect rect = PanelRect(panel);
    const bool hovered = screen.item == kFirstPanelItem + panel;
    DrawAt(hovered ? screen.panel_hovered : screen.panel, rect.left, rect.top);
    if (gSlotExists[static_cast<size_t>(slot - 1)] == 0) continue;
    DrawAt(screen.panels[static_cast<size_t>(panel)], rect.left, rect.top);
    if (slot == gLatestSave) {
      DrawAt(screen.marker, rect.left + gConfig[CfgMarkerX], rect.top + gConfig[CfgMarkerY]);
    }
  }
}

// The active action's button: steady while a source is chosen, blinking while a target is.
void DrawActiveAction(const SaveScreenState& screen) {
  // Bit 3 of the frame counter: on for 8 frames, off for 8, a 16-frame blink.
  const bool blink_on = (gFrameCounter & 8) != 0;
  const DefinedRect& del = gSystemDefs.delete_rect;
  switch (screen.action) {
    case kActionDelete:
      // When the definitions give a delete rectangle (left not 0), that rectangle is lit steadily
      // instead of the blinking delete button.
      if (del.left != 0) return DrawPart(screen.lit, {del.left, del.top, del.right, del.bottom});
      if (blink_on) DrawPart(screen.lit, ButtonRect(kButtonDelete));
      return;
    case kActionCopyFrom:
      return DrawPart(screen.lit, ButtonRect(kButtonCopy));
    case kActionCopyTo:
      if (blink_on) DrawPart(screen.lit, ButtonRect(kButtonCopy));
      return;
    case kActionMoveFrom:
      return DrawPart(screen.lit, ButtonRect(kButtonMove));
    case kActionMoveTo:
      if (blink_on) DrawPart(screen.lit, ButtonRect(kButtonMove));
      return;
    default:
      return;
  }
}

}  // namespace

void DrawSaveLoadScreen() {
  const SaveScreenState& screen = gSaveScreen;
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
  // The base is the backdrop, drawn first and without transparency.
  if (screen.base.graph != -1) DrawGraph(gScreenOriginX, gScreenOriginY, screen.base.graph, 0);
  // The current page's tab is always lit; hovering it adds nothing (see the tab check below).
  DrawPart(screen.lit, TabRect(gSaveScreenPage));
  DrawPanels(screen);
  const int32_t item = screen.item;
  if (item >= kButtonDelete && item <= kButtonLoadScreen) {
    DrawHovered(screen, ButtonRect(item), kLitButtonAlpha);
  }
  // The mode button is lit only while no action runs, so an action's own button is the one that
  // stands out.
  if (screen.action == kActionNone && gConfig[CfgModeButtons] > 0) {
    DrawPart(screen.lit,
             ButtonRect(screen.mode == kSaveScreen ? kButtonSaveScreen : kButtonLoadScreen));
  }
  // With the thumbnail not inside the panels, the hovered slot's preview is drawn once at its own
  // place.
  if (gConfig[CfgThumbnailInPanel] == 0) {
    DrawAt(gSlotPreview, gConfig[CfgPreviewX], gConfig[CfgPreviewY]);
  }
  // Tab items 1..20 map to page item - 1; e.g. item 3 is page 2, drawn hovered only if page 2 is
  // not the current one.
  if (item >= kFirstTabItem && item < kButtonDelete && item - kFirstTabItem != gSaveScreenPage) {
    DrawHovered(screen, TabRect(item - kFirstTabItem), kLitTabAlpha);
  }
  DrawActiveAction(screen);
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 255);
}
