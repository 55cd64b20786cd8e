/*
 * Turns pointer positions into hit codes and runs the clicked code against the character viewer's
 * choices. Hit tests try selectors, axis buttons and the text switch, then on a scrolled page
 * split the screen into top, bottom and middle bands. A middle click only arms the panel;
 * DragCharacterPanel starts dragging once the pointer has moved more than five pixels from the y
 * KeepPanelDragStart kept, and EndCharacterViewerScroll ends either state. Every click is followed
 * by remaking the label graphs.
 */
#include "extras/viewer/character_viewer_input.h"

#include <cstdlib>

#include "core/config/game_config.h"
#include "core/input/input_globals.h"
#include "extras/view/view_page.h"
#include "extras/view/view_screen.h"
#include "extras/view/viewer_branches.h"
#include "extras/viewer/character_layout.h"
#include "extras/viewer/character_viewer.h"
#include "extras/viewer/character_viewer_state.h"

namespace {

// Panel band codes, at the top of the viewer's 120..136 range.
constexpr int kPanelTopCode = 132;
constexpr int kPanelBottomCode = 135;
constexpr int kPanelMiddleCode = 136;
// The top and bottom bands are 100 pixels tall.
constexpr int kPanelEdge = 100;
constexpr int kDragThreshold = 5;

const ViewCharacterKeys& Keys() {
  return gViewPage.chara;
}

bool InRange(int value, int from, int length) {
  // Half-open: from is included, from + length excluded.
  return value >= from && value < from + length;
}

int HitSelector(int x, int y) {
  const std::array<int32_t, 5>& sel_y = Keys().select_y;
  const std::array<int32_t, 4>& sel_x = Keys().select_x;
  for (int k = 0; k < kSelectorRows; ++k) {
    if (Keys().fixed[static_cast<size_t>(k)] != 0) continue;
    // All rows share the height in sel_y[4], and both arrows the width in sel_x[3].
    if (!InRange(y, sel_y[static_cast<size_t>(k)], sel_y[4])) continue;
    // The left arrow is tested first, so it wins where the two overlap.
    if (InRange(x, sel_x[0], sel_x[3])) return kFirstArrowCode + 2 * k;
    if (InRange(x, sel_x[2], sel_x[3])) return kFirstArrowCode + 2 * k + 1;
  }
  return 0;
}

int HitAxis(int x, int y) {
  if (gCharacterViewer.axis == 0 || !InRange(y, Keys().axis_y, Keys().axis_height)) return 0;
  for (int k = 0; k < 3; ++k) {
    // The current axis button gives no code, so clicking it does nothing.
    if (k == gCharacterViewer.axis - 1) continue;
    if (InRange(x, Keys().axis_x[static_cast<size_t>(k)], Keys().axis_width)) {
      return kFirstAxisCode + k;
    }
  }
  return 0;
}

int SlotCount(const ViewCharacter& character, bool faces) {
  return faces ? character.face_count : character.body_count;
}

void ResetBodyAndFace(int slot) {
  gCharacterViewer.body[static_cast<size_t>(slot)] = 0;
  gCharacterViewer.face[static_cast<size_t>(slot)] = 0;
}

void StepCharacter(int delta) {
  int slot = gCharacterViewer.axis;
  int32_t& c = gCharacterViewer.character[static_cast<size_t>(slot)];
  c = WrapChoice(c, delta, Keys().character_count);
  // A character whose picture is missing is retried with body and face 0; if that fails too, the
  // shown sprites stay.
  if (ApplyViewerSelection(0) == 0) return;
  ResetBodyAndFace(slot);
  ApplyViewerSelection(0);
}

// A body or face step goes on past pictures that are missing, at most once
// round the list.
void StepPart(int delta, bool faces) {
  int slot = gCharacterViewer.axis;
  auto& choices = faces ? gCharacterViewer.face : gCharacterViewer.body;
  int32_t& choice = choices[static_cast<size_t>(slot)];
  int32_t count = SlotCount(SlotCharacter(slot), faces);
  choice = WrapChoice(choice, delta, count);
  // Each failed step moves on; after count tries, four for four faces, body and face fall back to
  // 0. With count 0 the first failure falls back at once.
  for (int tries = 0; ApplyViewerSelection(0) != 0; ++tries) {
    if (tries >= count) {
      ResetBodyAndFace(slot);
      ApplyViewerSelection(0);
      return;
    }
    choice = WrapChoice(choice, delta, count);
  }
}

void RunCode(int code) {
  CharacterViewer& v = gCharacterViewer;
  switch (code) {
    case kFirstArrowCode:
    case kFirstArrowCode + 1:
      StepCharacter(code == kFirstArrowCode ? -1 : 1);
      break;
    case kFirstArrowCode + 2:
    case kFirstArrowCode + 3:
      StepPart(code == kFirstArrowCode + 2 ? -1 : 1, false);
      break;
    case kFirstArrowCode + 4:
    case kFirstArrowCode + 5:
      StepPart(code == kFirstArrowCode + 4 ? -1 : 1, true);
      break;
    case kFirstArrowCode + 6:
    case kFirstArrowCode + 7:
      v.background =
          WrapChoice(v.background, code == kFirstArrowCode + 6 ? -1 : 1, Keys().background_count);
      ApplyViewerSelection(1);
      break;
    case kFirstAxisCode:
    case kFirstAxisCode + 1:
    case kFirstAxisCode + 2:
      v.axis = code - kFirstAxisCode + 1;
      ApplyViewerSelection(0);
      break;
    case kTextWindowCode:
      v.text_window_shown = 1 - v.text_window_shown;
      break;
    case kPanelTopCode:
      v.panel_offset = 0;
      break;
    case kPanelBottomCode:
      // The panel's bottom meets the screen's; the offset is negative when the panel is taller.
      v.panel_offset = gScreenHeight - v.panel_height;
      break;
    case kPanelMiddleCode:
      // Armed only; dragging starts in DragCharacterPanel.
      v.scroll_state = kPanelScrollArmed;
      break;
    default:
      break;
  }
}

}  // namespace

int HitTestCharacterViewer(int x, int y) {
  bool shown = gViewScreen.controls_hidden == 0;
  if (shown) {
    // Selectors and the text switch answer only while the controls show; axis buttons answer even
    // when hidden.
    if (int code = HitSelector(x, y)) return code;
  }
  if (int code = HitAxis(x, y)) return code;
  if (shown && Keys().text_window.Contains(x, y)) return kTextWindowCode;
  if (Keys().scroll == 0) return 0;
  // On a scrolled page every other point falls in a panel band, so 0 comes only from unscrolled
  // pages.
  if (y < kPanelEdge) return kPanelTopCode;
  if (y > gScreenHeight - kPanelEdge) return kPanelBottomCode;
  return kPanelMiddleCode;
}

void ClickCharacterViewer(int code) {
  RunCode(code);
  // Runs after every code, even 0, so labels written by the step appear.
  ApplyViewerSelection(2);
}

bool DragCharacterPanel() {
  CharacterViewer& v = gCharacterViewer;
  // The threshold is measured from the kept start.
  if (v.scroll_state == kPanelScrollArmed && std::abs(gMouseY - v.drag_start_y) > kDragThreshold) {
    v.scroll_state = kPanelScrollDragging;
  }
  if (v.scroll_state == kPanelScrollDragging) {
    // The offset follows the pointer's absolute y, not its motion since the start.
    v.panel_offset = DraggedPanelOffset(gMouseY, gScreenHeight, v.panel_height);
  }
  // True while armed or dragging, so the page's own hover is skipped.
  return v.scroll_state != kPanelScrollNone;
}

void KeepPanelDragStart() {
  gCharacterViewer.drag_start_y = gMouseY;
}

void WheelCharacterViewer() {
  CharacterViewer& v = gCharacterViewer;
  if (Keys().scroll == 0 || gWheelDelta == 0) return;
  // A positive delta scrolls toward the top.
  v.panel_offset = WheelPanelOffset(v.panel_offset, gWheelDelta > 0, gScreenHeight, v.panel_height);
}

void EndCharacterViewerScroll() {
  gCharacterViewer.scroll_state = kPanelScrollNone;
}
