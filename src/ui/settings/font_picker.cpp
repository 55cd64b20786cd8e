/*
 * Runs the font list popup that the settings screen opens. OpenFontPicker saves the bold switch
 * and both adjustments, sizes the popup from the number of faces and draws it into a soft image.
 * While it is open, the settings screen passes hover and clicks here. Hover codes are 0 for
 * nothing, 1..48 for a cell on the current page and 110..113 for header items. Apply stores the
 * chosen face and rebuilds the font atlas, the hiragana cache and the page text. Cancel puts the
 * saved values back. Every change redraws the whole popup and remakes its graph.
 */
#include "ui/settings/font_picker.h"

#include <algorithm>
#include <string>

#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/input/input_globals.h"
#include "core/pictures/debug_font.h"
#include "core/startup/message_font_setup.h"
#include "platform/soft_image.h"
#include "stage/images/soft_image_fill.h"
#include "ui/font/font_atlas_file.h"
#include "ui/font/hiragana_cache.h"
#include "ui/message/message_layout.h"
#include "ui/message/message_page.h"
#include "ui/settings/config_screen.h"
#include "ui/window/system_picture.h"

namespace {

constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr uint32_t kHovered = 0xFFFFFF00;
constexpr uint32_t kChosen = 0xFF00FF00;
constexpr uint32_t kPlain = 0xFFD0D0D0;
constexpr uint32_t kFrame = 0xFFFFFFFF;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;  // the relaid page's glyph colour
constexpr int kHiraganaRebuild = 2;
constexpr int kCellTextX = 8;
constexpr int kNameWidth = 180;

// A header item: where it is drawn, how wide, and where its hover area ends.
struct HeaderItem {
  int32_t code;
  const char* label;
  int x;
  int width;
};
// Each item's x is also where its hover area starts in HeaderCode; width bounds the drawn label.
constexpr HeaderItem kBoldItem{kPickerBold, "太字", 250, 50};
constexpr HeaderItem kApplyItem{kPickerApply, "適用終了", 290, 100};
constexpr HeaderItem kPreviousItem{kPickerPrevious, "←", 356, 50};
constexpr HeaderItem kNextItem{kPickerNext, "→", 374, 50};

FontPickerState& Picker() {
  return gConfigScreen.picker;
}

void DrawHeaderItem(const HeaderItem& item, uint32_t colour) {
  FontPickerState& picker = Picker();
  // Hovering overrides the item's own colour.
  const uint32_t shown = picker.hovered == item.code ? kHovered : colour;
  DrawDebugText(Sjis(item.label), item.x, 4, picker.popup.image, shown, item.width);
}

// The header item at a distance from the popup's left edge.
int32_t HeaderCode(int32_t dx) {
  // Example: dx 260 is bold, 300 is apply, 360 is previous, 380 is next, and 400 or more is
  // nothing.
  if (dx < kBoldItem.x) return 0;
  if (dx < kApplyItem.x) return kPickerBold;
  if (dx < kPreviousItem.x) return kPickerApply;
  if (dx < kNextItem.x) return kPickerPrevious;
  if (dx < 400) return kPickerNext;
  return 0;
}

int32_t CodeAtMouse() {
  const FontPickerState& picker = Picker();
  const int32_t dx = gMouseX - picker.x;
  const int32_t dy = gMouseY - picker.y;
  // Anything outside the popup's cells and header is 0.
  if (dx < 0 || dx >= picker.columns * kFontPickerCellWidth || dy < 0 ||
      dy >= picker.rows * kFontPickerCellHeight + kFontPickerHeader) {
    return 0;
  }
  int32_t code;
  if (dy < kFontPickerHeader) {
    code = HeaderCode(dx);
  } else {
    // Cells run down columns of 16. Example: dx 450, dy 92 gives column 2 and row 3, so code 2*16
    // + 3 + 1 = 36.
    code = dx / kFontPickerCellWidth * kFontPickerRows +
           (dy - kFontPickerHeader) / kFontPickerCellHeight + 1;
    // A cell past the last face on this page reads as nothing.
    if (picker.page * kFontsPerPage + code > picker.count) code = 0;
  }
  // The page arrows are not drawn with a single page, so they cannot be hovered then.
  if (picker.pages == 1 && (code == kPickerPrevious || code == kPickerNext)) return 0;
  return code;
}

void ClosePopup() {
  FontPickerState& picker = Picker();
  // The selection, page and saved values stay; only the popup and hover are cleared.
  FreeImagePair(picker.popup);
  picker.open = 0;
  picker.hovered = 0;
}

void Apply() {
  FontPickerState& picker = Picker();
  // An out-of-range selection keeps the current face, but everything is still rebuilt.
  if (picker.selected >= 1 && picker.selected <= static_cast<int32_t>(gFontList.size())) {
    gFontSettings.name = gFontList[static_cast<size_t>(picker.selected - 1)];
  }
  // Order: the atlas first, then the hiragana cache and the page's lines relaid in opaque white,
  // then the popup is freed.
  BuildFontAtlas();
  BuildHiraganaCache(kHiraganaRebuild);
  RelayoutLinesInstant(kOpaqueWhite, gPageLines);
  ClosePopup();
}

void TurnPage(int32_t step) {
  FontPickerState& picker = Picker();
  // Wraps both ways. Example: 3 pages, page 0, step -1 gives (0 - 1 + 3) % 3 = 2.
  picker.page = (picker.page + step + picker.pages) % picker.pages;
  DrawFontPicker();
}

}  // namespace

void OpenFontPicker() {
  FontPickerState& picker = Picker();
  // Frees any popup left from an earlier opening before a new one is made.
  ClosePopup();
  picker.backup_bold = gFontSettings.bold;
  picker.backup_adjust = gFontSettings.adjust;
  picker.backup_y_adjust = gFontSettings.y_adjust;
  const int32_t n = static_cast<int32_t>(gFontList.size());
  picker.count = n;
  // Up to 16 faces fill one column of a two-column popup. Beyond that, columns are min(n/16 + 1,
  // 3): 20 faces give 2 columns and 1 page, and 100 faces give 3 columns and (100 + 47)/48 = 3
  // pages.
  if (n <= kFontPickerRows) {
    picker.columns = 2;
    picker.rows = n;
  } else {
    picker.columns = std::min(n / kFontPickerRows + 1, 3);
    picker.rows = kFontPickerRows;
  }
  // Never below 1, so TurnPage's modulo has a nonzero divisor even with no faces.
  picker.pages = std::max(1, (n + kFontsPerPage - 1) / kFontsPerPage);
  picker.page = 0;
  const int32_t width = picker.columns * kFontPickerCellWidth;
  const int32_t height = picker.rows * kFontPickerCellHeight + kFontPickerHeader;
  // Centred, with 16 extra pixels taken from the width first.
  picker.x = (gScreenWidth - width - 16) / 2;
  picker.y = (gScreenHeight - height) / 2;
  picker.popup.image = MakeARGB8ColorSoftImage(width, height);
  const auto found = std::find(gFontList.begin(), gFontList.end(), gFontSettings.name);
  // 1-based position of the current face in the list, or 0 when it is not listed.
  picker.selected =
      found == gFontList.end() ? 0 : static_cast<int32_t>(found - gFontList.begin()) + 1;
  picker.hovered = 0;
  DrawFontPicker();
  // Marked open only after the first draw.
  picker.open = 1;
}

void DrawFontPicker() {
  FontPickerState& picker = Picker();
  const int image = picker.popup.image;
  int width = 0;
  int height = 0;
  // Nothing is painted when the image size cannot be read, but the graph is remade anyway.
  if (GetSoftImageSize(image, &width, &height) == 0) {
    FillSoftImage(image, 64, 64, 64, 208);
    DrawSoftImageFrame(image, 0, 0, width, height, kFrame);
    for (int i = 0; i < kFontsPerPage && picker.page * kFontsPerPage + i < picker.count; ++i) {
      const int index = picker.page * kFontsPerPage + i;
      // hovered is page-relative (i + 1) while selected counts over the whole list (index + 1).
      const uint32_t colour = picker.hovered == i + 1        ? kHovered
                              : picker.selected == index + 1 ? kChosen
                                                             : kPlain;
      DrawDebugText(gFontList[static_cast<size_t>(index)],
                    i / kFontPickerRows * kFontPickerCellWidth + kCellTextX,
                    i % kFontPickerRows * kFontPickerCellHeight + kFontPickerHeader, image, colour,
                    kNameWidth);
    }
    DrawHeaderItem(kBoldItem, gFontSettings.bold != 0 ? kChosen : kPlain);
    DrawHeaderItem(kApplyItem, kPlain);
    if (picker.pages > 1) {
      DrawHeaderItem(kPreviousItem, kPlain);
      DrawHeaderItem(kNextItem, kPlain);
    }
  }
  RemakeGraph(picker.popup);
}

void HoverFontPicker() {
  FontPickerState& picker = Picker();
  const int32_t code = CodeAtMouse();
  // Redraws only when the hovered code changes.
  if (code == picker.hovered) return;
  picker.hovered = code;
  DrawFontPicker();
}

void ClickFontPicker(int buttons) {
  FontPickerState& picker = Picker();
  // A right click, or a left click on nothing, cancels and restores the saved values.
  if ((buttons & kRightButton) != 0 || ((buttons & kLeftButton) != 0 && picker.hovered == 0)) {
    return CancelFontPicker();
  }
  if ((buttons & kLeftButton) == 0) return;
  const int32_t code = picker.hovered;
  if (code >= 1 && code <= kFontsPerPage) {
    // The selection becomes an index over the whole list. Example: page 1, cell 5 gives 48 + 5 =
    // 53.
    picker.selected = picker.page * kFontsPerPage + code;
    return;
  }
  switch (code) {
    case kPickerBold:
      // Bold changes at once in gFontSettings; a cancel puts it back.
      gFontSettings.bold = 1 - gFontSettings.bold;
      return DrawFontPicker();
    case kPickerApply:
      return Apply();
    case kPickerPrevious:
      return TurnPage(-1);
    case kPickerNext:
      return TurnPage(1);
    default:
      return;
  }
}

void CancelFontPicker() {
  FontPickerState& picker = Picker();
  // Restores only while open, so a second cancel leaves the settings as they are.
  if (picker.open != 0) {
    gFontSettings.bold = picker.backup_bold;
    gFontSettings.adjust = picker.backup_adjust;
    gFontSettings.y_adjust = picker.backup_y_adjust;
  }
  ClosePopup();
}
