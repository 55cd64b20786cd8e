/*
 * Renders one slot panel's text, and optionally the slot's thumbnail, into the panel's soft image
 * and remakes its graph. The description is read by position: date in bytes 0..9, time in bytes
 * 11..18 and title from byte 20, the title split into lines by TitleLines. Each piece sits where
 * its configuration cells say, or at the shared text place stepped down by a fixed pitch when both
 * of its cells are 0. A panel with no description has its pictures freed instead.
 */
#include <string>
#include <string_view>
#include <vector>

#include "core/config/game_config.h"
#include "core/pictures/debug_font.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/images/soft_image_copy.h"
#include "ui/font/text_drawing.h"
#include "ui/save/save_state.h"
#include "ui/save/save_thumbnail.h"
#include "ui/screens/save_screen.h"
#include "ui/screens/save_screen_layout.h"
#include "ui/screens/save_slot_panel.h"
#include "ui/window/system_picture.h"

namespace {

// Panel text cells.
constexpr int CfgTextX = 118;  // the fallback place of all three
constexpr int CfgTextY = 119;
constexpr int CfgThumbnailX = 128;
constexpr int CfgThumbnailY = 129;
constexpr int CfgThumbnailInPanel = 130;
constexpr int CfgTitleX = 163;
constexpr int CfgDateX = 164;
constexpr int CfgTimeX = 165;
constexpr int CfgTitleY = 166;
constexpr int CfgDateY = 167;
constexpr int CfgTimeY = 168;
constexpr int CfgTitleSize = 169;
constexpr int CfgDateSize = 170;
constexpr int CfgTimeSize = 171;
constexpr int CfgTitleWrap = 175;
constexpr int CfgTitlePitch = 176;
// Line pitch of the shared fallback place and of title lines without their own pitch.
constexpr int kFallbackPitch = 21;

constexpr size_t kTitleStart = 20;  // after "YYYY/MM/DD hh:mm:ss" and its line feed

struct TextPlace {
  int x = 0;
  int y = 0;
};

// A place whose two cells are both 0 falls back to the shared cells, `line` pitches down.
TextPlace PlaceOf(int x_cell, int y_cell, int line) {
  // Fallback lines: the title is at the shared place, the date 21 pixels below it, the time 42
  // below.
  if (gConfig[x_cell] == 0 && gConfig[y_cell] == 0) {
    return {gConfig[CfgTextX], gConfig[CfgTextY] + line * kFallbackPitch};
  }
  return {gConfig[x_cell], gConfig[y_cell]};
}

// In the sized message font, or the debug font when the size is 0.
void WriteText(std::string_view text, TextPlace place, int size, int image, uint32_t colour) {
  if (size != 0) {
    // The line height is 130% of the size in integer pixels: size 20 gives 26.
    DrawSizedTextToSoftImage(text, place.x, place.y, image, colour, size, size * 13 / 10);
  } else {
    // The debug font is limited to the width left between the text and the panel's right edge.
    DrawDebugText(text, place.x, place.y, image, colour, gConfig[CfgSavePanelWidth] - place.x);
  }
}

std::string_view Part(std::string_view text, size_t from, size_t count) {
  // A start past the end gives empty text; substr itself cuts a count that runs past the end.
  return from < text.size() ? text.substr(from, count) : std::string_view();
}

}  // namespace

void DrawSaveSlotInfo(int panel) {
  // Panels outside the page's panel list are ignored.
  if (panel < 0 || panel >= static_cast<int>(gSaveScreen.panels.size())) return;
  ImagePair& pair = gSaveScreen.panels[static_cast<size_t>(panel)];
  const int slot = SlotOfPanel(gSaveScreenPage, panel);
  const std::string& description =
      slot != 0 ? gSlotDescriptions[static_cast<size_t>(slot - 1)] : std::string();
  // A panel without text is clear: it needs no picture.
  if (description.empty() || description == "(null)") return FreeImagePair(pair);
  // The graph is made again below: let it go first, so that clearing does not copy the pixels.
  DeleteGraph(pair.graph);
  // The handle is cleared so a later free or remake does not use the deleted graph.
  pair.graph = -1;
  // The soft image is made once at panel size and then reused, cleared to transparent black on
  // each redraw.
  if (pair.image == -1) {
    pair.image = MakeARGB8ColorSoftImage(gConfig[CfgSavePanelWidth], gConfig[CfgSavePanelHeight]);
  } else {
    FillSoftImage(pair.image, 0, 0, 0, 0);
  }
  // The text colour comes from a different system variable in each mode.
  const int colour_cell = gSaveScreen.mode == kSaveScreen ? SysSaveSlotColour2 : SysSaveSlotColour;
  const auto colour = static_cast<uint32_t>(gSystemVariables[colour_cell]);
  // The date size cell decides for both date and time: with it 0 the time uses the debug font even
  // when a time size is set; the title always uses its own size.
  const bool sized = gConfig[CfgDateSize] != 0;
  WriteText(Part(description, 0, 10), PlaceOf(CfgDateX, CfgDateY, 1),
            sized ? gConfig[CfgDateSize] : 0, pair.image, colour);
  WriteText(Part(description, 11, 8), PlaceOf(CfgTimeX, CfgTimeY, 2),
            sized ? gConfig[CfgTimeSize] : 0, pair.image, colour);
  const TextPlace title = PlaceOf(CfgTitleX, CfgTitleY, 0);
  const int pitch = gConfig[CfgTitlePitch] != 0 ? gConfig[CfgTitlePitch] : kFallbackPitch;
  const std::vector<std::string> lines =
      TitleLines(Part(description, kTitleStart, std::string_view::npos), gConfig[CfgTitleWrap]);
  for (size_t k = 0; k < lines.size(); ++k) {
    WriteText(lines[k], {title.x, title.y + static_cast<int>(k) * pitch}, gConfig[CfgTitleSize],
              pair.image, colour);
  }
  if (gConfig[CfgThumbnailInPanel] != 0) {
    // The thumbnail is loaded into gSlotPreview and copied from there into the panel.
    ShowSlotThumbnail(gSaveScreen.slots[static_cast<size_t>(panel)].thumbnail);
    CopySoftImage(pair.image, gConfig[CfgThumbnailX], gConfig[CfgThumbnailY], gSlotPreview.image);
  }
  RemakeGraph(pair);
}
