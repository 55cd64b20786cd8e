#pragma once

#include <cstdint>

#include "common/image_pair.h"

// The font picker: a popup inside the settings screen listing the installed Japanese faces
// (gFontList) in pages of three columns of 16, with a bold switch, an apply button and page
// arrows, drawn with the debug font and centred on the screen.

inline constexpr int kFontPickerCellWidth = 200;
inline constexpr int kFontPickerCellHeight = 20;
inline constexpr int kFontPickerHeader = 32;
inline constexpr int kFontPickerRows = 16;
inline constexpr int kFontsPerPage = 48;

// What the mouse is over: 0 nothing, 1..48 a cell, or a header item.
inline constexpr int32_t kPickerBold = 110;
inline constexpr int32_t kPickerApply = 111;
inline constexpr int32_t kPickerPrevious = 112;
inline constexpr int32_t kPickerNext = 113;

struct FontPickerState {
  int32_t open = 0;
  ImagePair popup;
  int32_t count = 0;  // faces in gFontList
  int32_t columns = 0;
  int32_t rows = 0;
  int32_t pages = 1;
  int32_t page = 0;
  int32_t x = 0;  // the popup's corner on the screen
  int32_t y = 0;
  int32_t hovered = 0;
  int32_t selected = 0;  // 1-based index into gFontList, 0 none
  int32_t backup_bold = 0;
  int32_t backup_adjust = 0;
  int32_t backup_y_adjust = 0;
};

void OpenFontPicker();
// Renders the popup image and makes its graph again.
void DrawFontPicker();
void HoverFontPicker();
// Buttons: bit 0 left, bit 1 right.
void ClickFontPicker(int buttons);
// Closing other than by apply: the popup freed and, when it was open, the bold switch, size and
// offset put back.
void CancelFontPicker();
