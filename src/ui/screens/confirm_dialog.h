#pragma once

#include <cstdint>
#include <string>

#include "common/image_pair.h"

// The one modal dialog of the system: a yes/no question (end the game, back to the title, end a
// replay, overwrite, delete, load, copy), a toast that fades in and out by itself, a single OK
// notice, and the entry of a player name. gConfirmKind (routing.h) holds its kind
// (common/confirm_kinds.h); while it is open it takes every press and move first and is drawn
// last.

// The hovered button.
inline constexpr int32_t kNoButton = 0;
inline constexpr int32_t kYesButton = 1;
inline constexpr int32_t kNoOrOkButton = 2;

// Phases of a dialog with buttons.
inline constexpr int32_t kDialogIdle = 0;
inline constexpr int32_t kDialogGrowing = 1;
inline constexpr int32_t kDialogBlinking = 2;  // yes was chosen
inline constexpr int32_t kDialogLeaving = 3;   // going back to the title

struct ConfirmDialogState {
  ImagePair backdrop;  // "sys_panel_back", optional
  ImagePair panel;     // "sys_panel"
  ImagePair ok;        // "sys_panel_o1", "sys_panel_o2" when hovered
  ImagePair ok_hovered;
  ImagePair yes;  // "sys_panel_y1", "sys_panel_y2"
  ImagePair yes_hovered;
  ImagePair no;  // "sys_panel_n1", "sys_panel_n2"
  ImagePair no_hovered;
  ImagePair text;        // the text canvas (panel-sized), or the picture a text named
  bool picture = false;  // `text` holds a picture
  int32_t text_width = 0;
  int32_t panel_width = 0;
  int32_t panel_height = 0;
  int32_t button_width = 0;  // of "sys_panel_n1"
  int32_t button_height = 0;
  int32_t panel_x = 0;  // on the game screen
  int32_t panel_y = 0;
  int32_t yes_x = 0;
  int32_t yes_y = 0;
  int32_t no_x = 0;  // the OK button's place too
  int32_t no_y = 0;
  int32_t hovered = kNoButton;
  int32_t phase = kDialogIdle;
  int32_t counter = 0;        // frames of the growth or the blink
  int32_t toast_counter = 0;  // frames of the toast
  int key_input = -1;         // the name entry's field
};
inline ConfirmDialogState gConfirmDialog;

// Opens the dialog of a kind with a text (lines split at line feeds; a last line beginning with
// ">" names a picture shown instead). Refused while a frame sequence runs; a dialog already open
// is closed first.
void OpenConfirmDialog(const std::string& text, int kind);
// Draws the dialog and advances its toast, growth and blink; polls the name entry.
void DrawConfirmDialog();
// The button under the mouse becomes the hovered one (phase idle only); a new one plays sound 4.
void HoverConfirmDialog();
// A press: right cancels every kind; left runs the button under the mouse.
void ClickConfirmDialog(int buttons);
void CloseConfirmDialog();
// Makes the dialog's graphs from its soft images (at opening and after a lost device).
void BuildConfirmDialogGraphs();
