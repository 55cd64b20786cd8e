/*
 * Switches the message window among its kinds (normal, full-screen text, custom picture). It
 * copies a layout's configuration cells into the system cells the script and the text drawing
 * read, and loads the matching window picture. SetTextWindowKind does nothing when the kind is
 * already recorded and may refit both layouts' characters and lines first. It remakes the window
 * graph only for the normal and custom kinds. LoadTextWindowImage can tint the window picture to
 * the configured colour while keeping each pixel's top byte.
 */
#include "ui/window/text_window_kind.h"

#include <algorithm>
#include <cstdint>

#include "common/message_window.h"
#include "core/config/game_config.h"
#include "core/pictures/graphic_lookup.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/window/system_picture.h"

namespace {

constexpr int CfgAutoTextLayout = 92;

int32_t& Cfg(int cell) {
  return gConfig[static_cast<size_t>(cell)];
}

int32_t& S(int cell) {
  return gSystemVariables[static_cast<size_t>(cell)];
}

// Characters per line and lines that fit the text area; a zero pitch or line height leaves the
// record's values.
void FitTextArea(const TextLayoutCells& layout) {
  if (Cfg(layout.pitch) > 0) {
    // Example: area width 600 at pitch 24 gives 600 / 24 - 1 = 24 characters, and area height 130
    // at line height 30 gives (130 - 10) / 30 = 4 lines. The results are written back into the
    // configuration record.
    Cfg(layout.chars_per_line) = Cfg(layout.area_width) / Cfg(layout.pitch) - 1;
  }
  if (Cfg(layout.line_height) > 0) {
    Cfg(layout.lines) = (Cfg(layout.area_height) - 10) / Cfg(layout.line_height);
  }
}

void SetPitch(const TextLayoutCells& layout) {
  // Pitch and line height go both to the system cells and to gTextWindowSize.
  S(SysCharPitch) = Cfg(layout.pitch);
  S(SysLineHeight) = Cfg(layout.line_height);
  gTextWindowSize.pitch = Cfg(layout.pitch);
  gTextWindowSize.line_height = Cfg(layout.line_height);
}

void SetTextCells(const TextLayoutCells& layout) {
  S(SysTextOffsetX) = Cfg(layout.offset_x);
  S(SysTextOffsetY) = Cfg(layout.offset_y);
  S(SysTextAreaWidth) = Cfg(layout.area_width);
  S(SysTextAreaHeight) = Cfg(layout.area_height);
  S(SysCharsPerLine) = Cfg(layout.chars_per_line);
  S(SysTextLines) = Cfg(layout.lines);
  SetPitch(layout);
}

void TakeWindowSize() {
  int width = 0;
  int height = 0;
  GetSoftImageSize(gTextWindowImages.window.image, &width, &height);
  gTextWindowSize.width = width;
  gTextWindowSize.height = height;
}

void UseNormalWindow() {
  S(SysWindowX) = Cfg(kNormalTextLayout.window_x);
  S(SysWindowY) = Cfg(kNormalTextLayout.window_y);
  SetTextCells(kNormalTextLayout);
  S(SysNamePlateX) = Cfg(CfgNamePlateX);
  S(SysNamePlateY) = Cfg(CfgNamePlateY);
  // The window picture is loaded without its graph, which SetTextWindowKind remakes after this
  // returns.
  LoadTextWindowImage(false);
  TextWindowImages& images = gTextWindowImages;
  LoadImagePair(images.window_over, "sys_tw2", true);
  LoadImagePair(images.face_frame, "sys_tw_face", true);
  TakeWindowSize();
}

void UseFullScreenText() {
  S(SysWindowX) = 0;
  S(SysWindowY) = 0;
  // Full-screen text keeps the current window picture, and SetTextWindowKind returns before
  // remaking its graph.
  SetTextCells(kFullScreenTextLayout);
}

void UseCustomWindow() {
  // The custom window takes the normal layout's pitch and line height but leaves the text area
  // cells as they were.
  SetPitch(kNormalTextLayout);
  LoadExpectedImagePair(gTextWindowImages.window, gCustomWindowImage, false);
  TakeWindowSize();
}

uint8_t Channel(int setting) {
  // Settings outside 0..255 are clamped, so each fits one colour byte.
  return static_cast<uint8_t>(std::clamp<int32_t>(gSettings[static_cast<size_t>(setting)], 0, 255));
}

}  // namespace

void SetTextWindowKind(int kind) {
  // Storing the kind first makes a repeated call with the same kind return at once; writing
  // another value into the cell forces a reload.
  if (kind == S(SysSaveWindowKind)) return;
  S(SysSaveWindowKind) = kind;
  if (Cfg(CfgAutoTextLayout) != 0) {
    FitTextArea(kNormalTextLayout);
    FitTextArea(kFullScreenTextLayout);
  }
  switch (kind) {
    case kNormalWindow:
      UseNormalWindow();
      break;
    case kFullScreenText:
      UseFullScreenText();
      return;
    case kCustomWindow:
      UseCustomWindow();
      break;
    default:
      return;
  }
  RemakeGraph(gTextWindowImages.window);
}

void LoadTextWindowImage(bool remake_graph) {
  ImagePair& window = gTextWindowImages.window;
  DeleteSoftImage(window.image);
  window.image = LoadGraphicFlagged("sys_tw");
  if (gSettings[SettingWindowColourOn] != 0) {
    int width = 0;
    int height = 0;
    if (uint32_t* pixels = GetSoftImagePixels(window.image, &width, &height)) {
      // The colour is packed below the top byte: red 255, green 128 and blue 0 give 0xFF8000.
      const uint32_t colour = uint32_t{Channel(SettingWindowColourRed)} << 16 |
                              uint32_t{Channel(SettingWindowColourGreen)} << 8 |
                              Channel(SettingWindowColourBlue);
      // Every pixel gets the same colour, so only each pixel's kept top byte still varies across
      // the window.
      std::for_each(pixels, pixels + static_cast<size_t>(width) * height,
                    [colour](uint32_t& pixel) { pixel = (pixel & 0xFF000000u) | colour; });
    }
  }
  if (remake_graph) RemakeGraph(window);
}
