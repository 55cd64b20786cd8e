/*
 * Runs the single modal dialog held in gConfirmDialog, with gConfirmKind as its kind. Opening
 * loads the panel and button pictures, makes the text canvas or loads a named picture, places the
 * buttons and builds the graphs, in that order, because the layout and the canvas take their sizes
 * from the pictures. Hover and click calls move the dialog between its phases. A yes choice runs
 * the kind's action and leaves the dialog blinking for the drawing code to close, while closing
 * frees every picture, ends any name field and hands the menus back to normal play.
 */
#include "ui/screens/confirm_dialog.h"

#include <array>
#include <string_view>
#include <vector>

#include "common/confirm_kinds.h"
#include "common/gbk_texts.h"
#include "common/message_state.h"
#include "common/moving_pictures.h"
#include "common/routing.h"
#include "common/screen_origin.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/extras_calls.h"
#include "core/input/input_globals.h"
#include "core/loop/frame_clock.h"
#include "core/loop/script_mode.h"
#include "core/pictures/graphic_lookup.h"
#include "core/ui_calls.h"
#include "platform/input_state.h"
#include "platform/soft_image.h"
#include "script/script_jumps.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/sound_channels.h"
#include "stage/layers/background_layer.h"
#include "stage/transitions/screen_transition.h"
#include "ui/font/gbk_text_drawing.h"
#include "ui/font/text_drawing.h"
#include "ui/message/message_reveal.h"
#include "ui/screens/name_entry.h"
#include "ui/screens/save_screen.h"
#include "ui/screens/window_menu_states.h"
#include "ui/window/system_picture.h"

namespace {

constexpr int kTitleTransition = 133;

// System sounds.
constexpr int kPickedSound = 1;
constexpr int kCancelSound = 2;
constexpr int kHoverSound = 4;
constexpr int kOpenSound = 5;

// Layout cells of the configuration record.
constexpr int CfgYesOffsetX = 196;
constexpr int CfgYesOffsetY = 197;
constexpr int CfgNoOffsetX = 198;
constexpr int CfgNoOffsetY = 199;
constexpr int CfgDialogTextY = 202;

// Unlike the blocking message's split, there is no limit on the number of lines, and the text
// after the last feed is always added. "A\nB\n" gives "A", "B", "", so the result is never empty
// and `lines.back()` in PrepareText is always valid.
std::vector<std::string> SplitAtLineFeeds(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t feed; (feed = FindAsciiByte(text, '\n', start)) != std::string_view::npos;
       start = feed + 1) {
    lines.emplace_back(text.substr(start, feed - start));
  }
  lines.emplace_back(text.substr(start));
  return lines;
}

// These are the nine pictures that CloseConfirmDialog frees and BuildConfirmDialogGraphs remakes.
// A picture left out of this list is neither freed nor rebuilt.
std::array<ImagePair*, 9> PicturesOf(ConfirmDialogState& dialog) {
  return {&dialog.backdrop,    &dialog.panel, &dialog.ok,         &dialog.ok_hovered, &dialog.yes,
          &dialog.yes_hovered, &dialog.no,    &dialog.no_hovered, &dialog.text};
}

void SizeOf(const ImagePair& pair, int32_t* width, int32_t* height) {
  int w = 0;
  int h = 0;
  GetSoftImageSize(pair.image, &w, &h);
  *width = w;
  *height = h;
}

// The panel and no-button sizes are read last. PlaceButtons and WriteTextCanvas depend on them, so
// this call has to come before both.
void LoadPictures(ConfirmDialogState& dialog, int kind) {
  if (GraphicExists("sys_panel_back") != 0) {
    LoadImagePair(dialog.backdrop, "sys_panel_back", false);
  }
  // A dialog that asks needs its panel and, for every button's hit size, the no picture; the
  // toast, which a quick save shows of itself and only tells, may go without. Which other buttons
  // show depends on the kind, and the yes pictures fall back to the OK ones.
  const auto asked = kind == kDialogToast ? LoadImagePair : LoadExpectedImagePair;
  asked(dialog.panel, "sys_panel", false);
  LoadImagePair(dialog.ok, "sys_panel_o1", false);
  LoadImagePair(dialog.ok_hovered, "sys_panel_o2", false);
  LoadImagePair(dialog.yes, "sys_panel_y1", false);
  LoadImagePair(dialog.yes_hovered, "sys_panel_y2", false);
  asked(dialog.no, "sys_panel_n1", false);
  LoadImagePair(dialog.no_hovered, "sys_panel_n2", false);
  SizeOf(dialog.panel, &dialog.panel_width, &dialog.panel_height);
  SizeOf(dialog.no, &dialog.button_width, &dialog.button_height);
}

// The lines on a transparent panel-sized canvas, centred by their length in bytes; the built-in
// GBK texts are drawn in their own character set.
void WriteTextCanvas(ConfirmDialogState& dialog, const std::vector<std::string>& lines) {
  const int32_t pw = dialog.panel_width;
  const int32_t ph = dialog.panel_height;
  // The canvas is the panel's size and filled with fully transparent black, so only the glyphs
  // cover the panel.
  dialog.text.image = MakeARGB8ColorSoftImage(pw, ph);
  FillSoftImage(dialog.text.image, 0, 0, 0, 0);
  const int32_t pitch = gConfig[CfgCharPitch];
  // A configured value of 0 means the text's centre goes a quarter of the way down the panel.
  const int32_t first = gConfig[CfgDialogTextY] != 0 ? gConfig[CfgDialogTextY] : ph / 4;
  const auto n = static_cast<int32_t>(lines.size());
  for (int32_t i = 0; i < n; ++i) {
    const std::string& line = lines[static_cast<size_t>(i)];
    const auto length = static_cast<int32_t>(line.size());
    const int32_t x = (pw - length * pitch / 2) / 2;
    const int32_t y = 32 * i + first - 16 * n + 16;
    if (IsBuiltInGbkText(line)) {
      DrawGbkTextToSoftImage(line, x, y, dialog.text.image);
    } else {
      DrawTextToSoftImage(line, x, y, dialog.text.image, pitch);
    }
  }
}

// When the last line names a picture, the other lines are not drawn at all. The picture's graphic
// name is the line with its leading ">" removed.
void PrepareText(ConfirmDialogState& dialog, const std::string& text) {
  std::vector<std::string> lines = SplitAtLineFeeds(text);
  const std::string& last = lines.back();
  dialog.picture = last.starts_with(">");
  if (dialog.picture) {
    LoadExpectedImagePair(dialog.text, last.substr(1), false);
  } else {
    WriteTextCanvas(dialog, lines);
  }
}

// Places are in game-screen coordinates, and the drawing code adds the screen origin. The yes
// button is centred on the panel's first quarter and the no button on its third quarter, each
// shifted by its configured offset, with their bottoms 16 pixels above the panel's bottom. For
// example, with pw 400, bw 100 and zero offsets, yes_x is panel_x + 50 and no_x is panel_x + 250.
// A single OK goes halfway between them, at panel_x + 150.
void PlaceButtons(ConfirmDialogState& dialog, int kind) {
  const int32_t pw = dialog.panel_width;
  const int32_t ph = dialog.panel_height;
  const int32_t bw = dialog.button_width;
  const int32_t bh = dialog.button_height;
  dialog.panel_x = (gScreenWidth - pw) / 2;
  dialog.panel_y = (gScreenHeight - ph) / 2;
  dialog.yes_x = dialog.panel_x + pw / 4 + gConfig[CfgYesOffsetX] - bw / 2;
  dialog.yes_y = dialog.panel_y + ph + gConfig[CfgYesOffsetY] - bh - 16;
  dialog.no_x = dialog.panel_x + 3 * pw / 4 + gConfig[CfgNoOffsetX] - bw / 2;
  dialog.no_y = dialog.panel_y + ph + gConfig[CfgNoOffsetY] - bh - 16;
  if (kind == kDialogSingleOk) dialog.no_x = (dialog.yes_x + dialog.no_x) / 2;
}

bool HasYesButton(int kind) {
  return kind != kDialogNameEntry && kind != kDialogToast && kind != kDialogSingleOk;
}

// The test is half-open, and both buttons use the no picture's size as their hit size.
bool Inside(int32_t x, int32_t y, const ConfirmDialogState& dialog) {
  return gMouseX >= x && gMouseX < x + dialog.button_width && gMouseY >= y &&
         gMouseY < y + dialog.button_height;
}

// The shown button under the mouse; the no (or OK) button wins over the yes button.
int32_t ButtonUnderMouse() {
  const ConfirmDialogState& dialog = gConfirmDialog;
  // A toast has no buttons, so the mouse never hovers or picks anything in it.
  if (gConfirmKind == kDialogToast) return kNoButton;
  int32_t button = kNoButton;
  if (HasYesButton(gConfirmKind) && Inside(dialog.yes_x, dialog.yes_y, dialog)) {
    button = kYesButton;
  }
  if (Inside(dialog.no_x, dialog.no_y, dialog)) button = kNoOrOkButton;
  return button;
}

// The phase becomes blinking before the switch. This way, after any action except the return to
// the title, DrawYesNo blinks the yes button and closes the dialog. A kind not listed here does
// nothing except blink and close.
void ChooseYes() {
  ConfirmDialogState& dialog = gConfirmDialog;
  dialog.phase = kDialogBlinking;
  dialog.counter = 0;
  switch (gConfirmKind) {
    case kDialogEndGame:
      ReturnToScriptMode();
      gQuitRequested = 1;
      PlaySystemSound(kPickedSound);
      break;
    case kDialogBackToTitle:
      ReturnToScriptMode();
      gSystemVariables[SysPlayState] = 0;
      LoadBackground("S000", kTitleTransition);
      // The leaving phase makes HoverConfirmDialog and ClickConfirmDialog ignore input while the
      // title transition is awaited. The dialog is then closed straight away, after the jump to
      // the title script.
      dialog.phase = kDialogLeaving;
      WaitTransitionEnd();
      JumpToScript("stitle", false);
      CloseConfirmDialog();
      break;
    case kDialogOverwriteSave:
    case kDialogDeleteSave:
    case kDialogLoadSave:
    case kDialogOverwriteByCopy:
      RunConfirmedSaveAction();
      PlaySystemSound(kPickedSound);
      break;
    case kDialogEndReplay:
      gExtrasCalls.ReturnToView();
      PlaySystemSound(kPickedSound);
      break;
    default:
      break;
  }
}

}  // namespace

// Nothing is opened while gAnimRate is nonzero. A dialog that is already open is closed first,
// which frees its pictures and any name field. Skip mode is switched off, and the current message
// reveal is completed before the dialog appears.
void OpenConfirmDialog(const std::string& text, int kind) {
  if (gAnimRate != 0) return;
  if (gConfirmKind != kDialogNone) CloseConfirmDialog();
  ConfirmDialogState& dialog = gConfirmDialog;
  PlaySystemSound(kOpenSound);
  UpdateMenuItemStates(kMenuModal);
  dialog.phase = kDialogIdle;
  CompleteMessageReveal();
  gSkipMode = 0;
  gSystemVariables[SysSkipCopy] = 0;

  // The order matters: the sizes from LoadPictures feed both the text canvas and the button
  // places.
  LoadPictures(dialog, kind);
  PrepareText(dialog, text);
  PlaceButtons(dialog, kind);
  if (gSettings[SettingMouseToButton] != 0) {
    // The mouse is moved to one pixel inside the yes button's place, converted to window
    // coordinates by adding the screen origin.
    SetMousePoint(gScreenOriginX + dialog.yes_x + 1, gScreenOriginY + dialog.yes_y + 1);
  }

  BuildConfirmDialogGraphs();
  // gConfirmKind is set only after the graphs are built. Until then, the kind of the dialog closed
  // above (already reset to none) is what ButtonUnderMouse sees.
  gConfirmKind = kind;
  dialog.hovered = kNoButton;
  // Only the question kinds grow in. A name entry starts idle with its field active, and a toast
  // starts idle with its own frame counter at 0.
  if (kind == kDialogNameEntry) {
    OpenNameField();
  } else if (kind == kDialogToast) {
    dialog.toast_counter = 0;
  } else {
    dialog.phase = kDialogGrowing;
    dialog.counter = 0;
  }
}

// Hover is tracked only while idle. A sound plays only when the hovered button changes to an
// actual button, not when the mouse leaves one.
void HoverConfirmDialog() {
  ConfirmDialogState& dialog = gConfirmDialog;
  if (dialog.phase != kDialogIdle) return;
  const int32_t button = ButtonUnderMouse();
  if (button == dialog.hovered) return;
  dialog.hovered = button;
  if (button != kNoButton) PlaySystemSound(kHoverSound);
}

// Bit 2 is the right button and bit 1 the left. A press during the growth sets the phase to idle,
// which cuts the growth short. A right press closes any kind, and for a name entry this happens
// without restoring the default name.
void ClickConfirmDialog(int buttons) {
  ConfirmDialogState& dialog = gConfirmDialog;
  if (dialog.phase == kDialogBlinking || dialog.phase == kDialogLeaving) return;
  dialog.phase = kDialogIdle;
  if ((buttons & 2) != 0) {
    PlaySystemSound(kCancelSound);
    CloseConfirmDialog();
    return;
  }
  if ((buttons & 1) == 0) return;
  const int32_t button = ButtonUnderMouse();
  if (button == kNoOrOkButton) {
    // For a name entry the OK button accepts the typed name, and AcceptTypedName decides whether
    // the dialog closes.
    if (gConfirmKind == kDialogNameEntry) return AcceptTypedName();
    PlaySystemSound(kCancelSound);
    CloseConfirmDialog();
  } else if (button == kYesButton) {
    ChooseYes();
  }
}

void CloseConfirmDialog() {
  ConfirmDialogState& dialog = gConfirmDialog;
  for (ImagePair* pair : PicturesOf(dialog)) FreeImagePair(*pair);
  if (gConfirmKind == kDialogNameEntry) CloseNameField();
  UpdateMenuItemStates(kMenuNormalPlay);
  gConfirmKind = kDialogNone;
}

// text_width is the width of the text canvas or of the named picture. The height is thrown away,
// and DrawPanelAndText uses the width to centre a picture.
void BuildConfirmDialogGraphs() {
  ConfirmDialogState& dialog = gConfirmDialog;
  for (ImagePair* pair : PicturesOf(dialog)) RemakeGraph(*pair);
  int32_t height = 0;
  SizeOf(dialog.text, &dialog.text_width, &height);
}
