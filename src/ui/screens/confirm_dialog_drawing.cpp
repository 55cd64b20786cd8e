/*
 * Draws the open dialog once per frame and advances its timed phases. A toast fades in and out on
 * its own counter and then closes. Any other kind draws the backdrop, then either the growing
 * panel or the full panel with its text and its kind's buttons. A yes choice's blink counts its
 * own frames and closes the dialog when it ends.
 */
#include "common/confirm_kinds.h"
#include "common/confirm_texts.h"
#include "common/routing.h"
#include "common/screen_origin.h"
#include "platform/draw.h"
#include "platform/key_input.h"
#include "ui/screens/confirm_dialog.h"
#include "ui/screens/name_entry.h"

namespace {

constexpr int kGrowthFrames = 7;
constexpr int kBlinkEnd = 20;  // the blink ends at the next frame after it with bit 2 clear
constexpr int kToastFrames = 32;

// A graph at a place on the game screen.
void DrawAt(const ImagePair& pair, int32_t x, int32_t y) {
  // A graph of -1 marks a picture that was not loaded, so optional pictures simply do not show.
  if (pair.graph != -1) DrawGraph(gScreenOriginX + x, gScreenOriginY + y, pair.graph, 1);
}

const ImagePair& Pick(const ImagePair& normal, const ImagePair& hovered, bool is_hovered) {
  return is_hovered ? hovered : normal;
}

void DrawPanelAndText(const ConfirmDialogState& dialog) {
  DrawAt(dialog.panel, dialog.panel_x, dialog.panel_y);
  if (!dialog.picture) {
    DrawAt(dialog.text, dialog.panel_x, dialog.panel_y);
    return;
  }
  const ConfirmPicturePlacement& place = gConfirmPicture;
  // A centred picture is shifted left by half its width, which BuildConfirmDialogGraphs measured.
  // The toast below places its picture without this shift.
  const int32_t centring = place.centred != 0 ? dialog.text_width / 2 : 0;
  DrawAt(dialog.text, dialog.panel_x + place.x - centring, dialog.panel_y + place.y);
}

void DrawToast(ConfirmDialogState& dialog) {
  // Alpha rises 32 per frame over frames 1 to 7 (up to 224), holds at 255 over frames 8 to 23,
  // then drops from 255 at frame 24 to 31 at frame 31. Frame 32 gives 0, which closes the toast.
  const int32_t frame = ++dialog.toast_counter;
  int32_t alpha = 0;
  if (frame < 8) {
    alpha = 32 * frame;
  } else if (frame < 24) {
    alpha = 255;
  } else if (frame < kToastFrames) {
    alpha = 1023 - 32 * frame;
  }
  if (alpha <= 0) {
    CloseConfirmDialog();
    return;
  }
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, alpha);
  DrawAt(dialog.panel, dialog.panel_x, dialog.panel_y);
  if (dialog.picture) {
    DrawAt(dialog.text, dialog.panel_x + gConfirmPicture.x, dialog.panel_y + gConfirmPicture.y);
  } else {
    DrawAt(dialog.text, dialog.panel_x, dialog.panel_y);
  }
  // The blend mode is reset so that later drawing is opaque again.
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 255);
}

// Frames 1..7 of the growth show the panel alone, stretched to a growing height about its middle.
bool DrawGrowth(ConfirmDialogState& dialog) {
  if (dialog.phase != kDialogGrowing) return false;
  if (++dialog.counter > kGrowthFrames) {
    dialog.phase = kDialogIdle;
    return false;
  }
  if (dialog.panel.graph == -1) return true;
  // With a panel 160 tall, frame 1 draws it 20 pixels high and frame 7 draws it 140 high. Frame 8
  // ends the growth and returns false, so the full dialog is drawn in that same frame.
  const int32_t half = dialog.counter * dialog.panel_height / 16;
  const int32_t middle = gScreenOriginY + dialog.panel_y + dialog.panel_height / 2;
  const int32_t left = gScreenOriginX + dialog.panel_x;
  DrawExtendGraph(left, middle - half, left + dialog.panel_width, middle + half, dialog.panel.graph,
                  1);
  return true;
}

void DrawNameEntry(const ConfirmDialogState& dialog) {
  DrawAt(Pick(dialog.ok, dialog.ok_hovered, dialog.hovered == kNoOrOkButton), dialog.no_x,
         dialog.no_y);
  // PollNameField returns false once the field has been accepted, cancelled or remade. The accept
  // and cancel paths may already have closed the dialog, so nothing more is drawn in that case.
  if (!PollNameField()) return;
  const int32_t x = gScreenOriginX + dialog.panel_x;
  const int32_t y = gScreenOriginY + dialog.panel_y;
  DrawKeyInputString(x + 80, y + 3 * dialog.panel_height / 4 - 20, dialog.key_input);
  DrawKeyInputModeString(x + 30, y + dialog.panel_height - 30);
}

// The no button, then the yes button, which blinks after yes was chosen and closes the dialog on
// the 24th frame.
void DrawYesNo(ConfirmDialogState& dialog) {
  DrawAt(Pick(dialog.no, dialog.no_hovered, dialog.hovered == kNoOrOkButton), dialog.no_x,
         dialog.no_y);
  bool shown = true;
  if (dialog.phase == kDialogBlinking) {
    const int32_t frame = ++dialog.counter;
    // The yes button is shown on frames 1 to 3, hidden on 4 to 7, shown on 8 to 11, and so on.
    // Frames 21 to 23 are hidden without closing, and frame 24 is the first past 20 with bit 2
    // clear.
    if (frame > kBlinkEnd && (frame & 4) == 0) {
      CloseConfirmDialog();
      return;
    }
    shown = (frame & 4) == 0;
  }
  if (!shown) return;
  const bool hovered = dialog.hovered == kYesButton;
  // When neither yes picture was loaded, the OK pictures stand in for them.
  const bool has_yes = dialog.yes.graph != -1 || dialog.yes_hovered.graph != -1;
  const ImagePair& yes = has_yes ? Pick(dialog.yes, dialog.yes_hovered, hovered)
                                 : Pick(dialog.ok, dialog.ok_hovered, hovered);
  DrawAt(yes, dialog.yes_x, dialog.yes_y);
}

}  // namespace

void DrawConfirmDialog() {
  ConfirmDialogState& dialog = gConfirmDialog;
  if (gConfirmKind == kDialogToast) return DrawToast(dialog);
  // The backdrop is drawn at the game screen's corner under every kind except the toast, and it is
  // drawn during the growth too.
  DrawAt(dialog.backdrop, 0, 0);
  if (DrawGrowth(dialog)) return;
  DrawPanelAndText(dialog);
  switch (gConfirmKind) {
    case kDialogNameEntry:
      DrawNameEntry(dialog);
      break;
    case kDialogSingleOk:
      DrawAt(Pick(dialog.ok, dialog.ok_hovered, dialog.hovered == kNoOrOkButton), dialog.no_x,
             dialog.no_y);
      break;
    default:
      DrawYesNo(dialog);
      break;
  }
}
