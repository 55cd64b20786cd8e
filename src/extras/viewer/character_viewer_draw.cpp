/*
 * Draws the character viewer each frame: the still background, the characters in the page's
 * layout, the text window when switched on, and the controls over them. The controls fade by
 * kFadeStep per frame toward hidden or shown. One alpha derived from that fade applies to the
 * controls, the panel and the dark layer, and on the axis the same fade spreads the standing
 * positions. Which image of each pair is drawn depends on gViewScreen.hovered, the hit code under
 * the pointer.
 */
#include <algorithm>
#include <array>

#include "common/message_window.h"
#include "common/screen_origin.h"
#include "core/config/game_config.h"
#include "extras/view/view_page.h"
#include "extras/view/view_screen.h"
#include "extras/view/viewer_branches.h"
#include "extras/viewer/character_layout.h"
#include "extras/viewer/character_viewer.h"
#include "extras/viewer/character_viewer_state.h"
#include "extras/viewer/message_file.h"
#include "platform/draw.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/drawing/layer_drawing.h"
#include "stage/layers/layer_records.h"
#include "ui/message/message_reveal.h"

namespace {

// Five frames take the controls from shown to hidden or back.
constexpr int32_t kFadeStep = 20;
// Button hit codes are this plus the row, as with kHitFirstButton.
constexpr int kButtonCodeBase = 51;

const ViewCharacterKeys& Keys() {
  return gViewPage.chara;
}

int32_t Sys(int cell) {
  return gSystemVariables[cell];
}

void Draw(CharacterViewerImage index, int x, int y) {
  // Page coordinates are offset by the screen origin.
  DrawGraph(x + gScreenOriginX, y + gScreenOriginY, gCharacterViewer.images[index].graph, 1);
}

void Alpha(int alpha) {
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, alpha);
}

int ControlsAlpha() {
  // Fade 0 gives 255, 40 gives 153, 100 gives 0.
  return (100 - gCharacterViewer.controls_fade) * 255 / 100;
}

// Hidden characters ("なし", "？？？") leave their standing position empty.
bool IsShownCharacter(int slot) {
  const std::string& name = SlotCharacter(slot).id.name;
  return !IsNoCharacter(name) && !IsUnknownCharacter(name);
}

void DrawAxisCharacters() {
  // Sprite slots furthest back first; the edited one comes last, in front of
  // the dark layer.
  static constexpr std::array<std::array<int, 3>, 3> kOrders = {{{2, 1, 0}, {0, 2, 1}, {0, 1, 2}}};
  // Indexed by axis - 1; each order ends with sprite axis - 1, the edited slot's.
  const std::array<int, 3>& order = kOrders[static_cast<size_t>(gCharacterViewer.axis - 1)];
  int32_t fade = gCharacterViewer.controls_fade;
  for (size_t i = 0; i < order.size(); ++i) {
    int sprite = order[i];
    // The dark layer comes just before the last sprite and fades with the controls, even when that
    // slot is hidden.
    if (i + 1 == order.size()) {
      Alpha(ControlsAlpha());
      Draw(kCvDark, 0, 0);
      Alpha(255);
    }
    // Sprite i shows slot i + 1.
    if (!IsShownCharacter(sprite + 1)) continue;
    const SpriteSlot& slot = gSpriteSlots[static_cast<size_t>(sprite)];
    DrawSpriteSlotAt(sprite, SpreadX(slot.left_x, fade, gScreenWidth), slot.top_y);
  }
}

void DrawCharacters() {
  if (Keys().scroll != 0) {
    // A scrolled page moves its one tall picture vertically by the panel offset.
    DrawSpriteSlotAt(0, gSpriteSlots[0].left_x, gCharacterViewer.panel_offset);
  } else if (gCharacterViewer.axis != 0) {
    DrawAxisCharacters();
  } else {
    DrawSpriteSlotAt(0, gSpriteSlots[0].left_x, gSpriteSlots[0].top_y);
  }
}

void DrawTextWindow() {
  // The message file is polled on every frame the window shows.
  PollMessageFile(1);
  int x = Sys(SysWindowX);
  int y = Sys(SysWindowY);
  int window_alpha = gSettings[SettingWindowAlpha];
  Alpha(window_alpha);
  Draw(kCvTextWindow, x, y);
  Alpha(255);
  DrawMessageText(255);
  int name_dx = gConfig[CfgNameOffsetX];
  int name_dy = gConfig[CfgNameOffsetY];
  // A separate name box puts the canvas at the name offset from the window at full alpha;
  // otherwise the viewer's canvas is a plate at window alpha and the text window's name canvas
  // goes on top of it.
  if (gConfig[CfgSeparateNameBox] != 0) {
    Draw(kCvNameCanvas, x + name_dx, y + name_dy);
  } else {
    int plate_x = x + Sys(SysNamePlateX);
    int plate_y = y + Sys(SysNamePlateY);
    Alpha(window_alpha);
    Draw(kCvNameCanvas, plate_x, plate_y);
    Alpha(255);
    DrawGraph(plate_x + name_dx + gScreenOriginX, plate_y + name_dy + gScreenOriginY,
              gTextWindowImages.name_canvas.graph, 1);
  }
  Alpha(window_alpha);
  // The overlay goes last, above the text and the name.
  Draw(kCvTextWindowOver, x, y);
}

CharacterViewerImage Lit(bool lit, CharacterViewerImage off, CharacterViewerImage on) {
  return lit ? on : off;
}

int32_t ChoiceCount(int row) {
  // Counts belong to the edited slot's character: row 1 gives bodies, any other row faces.
  const ViewCharacter& character = SlotCharacter(gCharacterViewer.axis);
  return row == 1 ? character.body_count : character.face_count;
}

void DrawSelectors(int hovered) {
  const std::array<int32_t, 5>& sel_y = Keys().select_y;
  const std::array<int32_t, 4>& sel_x = Keys().select_x;
  for (int k = 0; k < kSelectorRows; ++k) {
    // Fixed rows show neither label nor arrows.
    if (Keys().fixed[static_cast<size_t>(k)] != 0) continue;
    int y = sel_y[static_cast<size_t>(k)];
    Draw(kCvItem, sel_x[1], y);
    DrawGraph(sel_x[1] + gScreenOriginX, y + Keys().text_offset + gScreenOriginY,
              gCharacterViewer.labels[static_cast<size_t>(k)].graph, 1);
    // Body and face lose their arrows with one choice or none; the character and background arrows
    // always show.
    if ((k == 1 || k == 2) && ChoiceCount(k) <= 1) continue;
    // The left arrow's code; the right one is the next.
    int left = kFirstArrowCode + 2 * k;
    Draw(Lit(hovered == left, kCvLeft, kCvLeftOn), sel_x[0], y);
    Draw(Lit(hovered == left + 1, kCvRight, kCvRightOn), sel_x[2], y);
  }
}

void DrawButton(int row, int hovered, CharacterViewerImage off, CharacterViewerImage on) {
  const ViewRect& rect = gViewPage.buttons[static_cast<size_t>(row)];
  if (!rect.IsSet()) return;
  Draw(Lit(hovered == kButtonCodeBase + row, off, on), rect.x1, rect.y1);
}

void DrawAxisButtons(int hovered) {
  static constexpr std::array<std::pair<CharacterViewerImage, CharacterViewerImage>, 3> kImages = {
      {{kCvAxisLeft, kCvAxisLeftOn},
       {kCvAxisCentre, kCvAxisCentreOn},
       {kCvAxisRight, kCvAxisRightOn}}};
  for (int k = 0; k < 3; ++k) {
    // The current axis stays lit; without an axis none is lit unless hovered.
    bool lit = hovered == kFirstAxisCode + k || gCharacterViewer.axis == k + 1;
    auto [off, on] = kImages[static_cast<size_t>(k)];
    Draw(Lit(lit, off, on), Keys().axis_x[static_cast<size_t>(k)], Keys().axis_y);
  }
}

void DrawTextWindowSwitch(int hovered) {
  const ViewRect& rect = Keys().text_window;
  if (!rect.IsSet()) return;
  // Hover wins over the switch's state.
  CharacterViewerImage image = hovered == kTextWindowCode           ? kCvTextOnHover
                               : gCharacterViewer.text_window_shown ? kCvTextOn
                                                                    : kCvText;
  Draw(image, rect.x1, rect.y1);
}

void DrawControls() {
  int hovered = gViewScreen.hovered;
  // One alpha for every control, so they fade together.
  Alpha(ControlsAlpha());
  Draw(kCvPanel, Keys().panel.x, Keys().panel.y);
  DrawSelectors(hovered);
  DrawButton(kRowHide, hovered, kCvHide, kCvHideOn);
  DrawButton(kRowExit, hovered, kCvBack, kCvBackOn);
  DrawButton(kRowHelp, hovered, kCvHelp, kCvHelpOn);
  if (Keys().scroll == 0) DrawAxisButtons(hovered);
  DrawTextWindowSwitch(hovered);
}

}  // namespace

void DrawCharacterViewer() {
  CharacterViewer& v = gCharacterViewer;
  // The fade moves once per draw, clamped to 0..100, so its speed follows the frame rate.
  v.controls_fade = gViewScreen.controls_hidden != 0 ? std::min(v.controls_fade + kFadeStep, 100)
                                                     : std::max(v.controls_fade - kFadeStep, 0);
  Alpha(255);
  DrawStillBackgroundAt(gScreenOriginX, gScreenOriginY);
  DrawCharacters();
  if (v.text_window_shown) DrawTextWindow();
  DrawControls();
  Alpha(255);
}
