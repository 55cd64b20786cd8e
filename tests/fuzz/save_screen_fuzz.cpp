// The save/load screen reads every slot file of its page from the save folder, where anything
// may have happened to them: the description at the head (date, time, a title cut into lines)
// and the thumbnail draw inside the panel, and the slot is offered for loading only when a load
// would take it. The input is slot 1's file; the page shows that one slot, once in the debug font
// with a wide wrap and once in the message font wrapped at every character.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/startup/initialize_game.h"
#include "memory_folder.h"
#include "platform/soft_image.h"
#include "ui/font/font_atlas_file.h"
#include "ui/save/load_game.h"
#include "ui/save/save_state.h"
#include "ui/screens/save_screen.h"
#include "ui/screens/save_screen_layout.h"
#include "ui/screens/save_slot_panel.h"

namespace {

constexpr int kThumbnailWidth = 4;
constexpr int kThumbnailHeight = 3;
constexpr size_t kHeadBytes = 256;

// Panel cells: the thumbnail's place and whether it shows, the title's size and wrap.
constexpr int CfgThumbnailX = 128;
constexpr int CfgThumbnailInPanel = 130;
constexpr int CfgTitleSize = 169;
constexpr int CfgDateSize = 170;
constexpr int CfgTimeSize = 171;
constexpr int CfgTitleWrap = 175;

const TempDir& TitleFolder() {
  static const TempDir& folder = []() -> const TempDir& {
    const TempDir& dir = MemoryFolder();
    std::filesystem::current_path(dir.Path());
    setenv("XDG_CONFIG_HOME", (dir.Path() / "config").c_str(), 1);
    std::filesystem::create_directories(dir.Path() / "save");
    gSaveFolder = (dir.Path() / "save").string();
    gFontSettings.name = Sjis("ＭＳ ゴシック");
    gFontMetrics = {12, 24, 34, 24 * 34 * 2};
    BuildFontAtlas();
    gConfig[CfgThumbnailWidth] = kThumbnailWidth;
    gConfig[CfgThumbnailHeight] = kThumbnailHeight;
    gConfig[CfgSaveColumns] = 1;
    gConfig[CfgSaveRows] = 1;
    gConfig[CfgSavePanelWidth] = 96;
    gConfig[CfgSavePanelHeight] = 64;
    gConfig[CfgThumbnailX] = 90;  // partly outside the panel
    gConfig[CfgThumbnailInPanel] = 1;
    gSlotsPerPage = 0;
    gSlotPreview.image = MakeARGB8ColorSoftImage(kThumbnailWidth, kThumbnailHeight);
    gSaveScreen.panels.assign(1, ImagePair{});
    gSaveScreen.panels[0].image =
        MakeARGB8ColorSoftImage(gConfig[CfgSavePanelWidth], gConfig[CfgSavePanelHeight]);
    gSaveScreen.slots.assign(1, SlotSummary{});
    return dir;
  }();
  return folder;
}

void UseTextSizes(int size, int wrap) {
  gConfig[CfgDateSize] = size;
  gConfig[CfgTimeSize] = size;
  gConfig[CfgTitleSize] = size;
  gConfig[CfgTitleWrap] = wrap;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TempDir& folder = TitleFolder();
  std::ofstream(folder.Path() / "save" / "save01.sav", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  UseTextSizes(0, 16);
  // What showing the page does for its one slot, without asking for the 199 files not there.
  gSlotDescriptions[0] = ReadSlotDescription(1);
  RefreshSavePanel(0);
  UseTextSizes(12, 1);
  DrawSaveSlotInfo(0);

  // The description: the head's text from byte 2 to its first zero byte.
  const std::span<const uint8_t> head(data, std::min(size, kHeadBytes));
  std::string description;
  if (head.size() > 2)
    description.assign(head.begin() + 2, std::find(head.begin() + 2, head.end(), 0));
  if (gSlotDescriptions[0] != description) __builtin_trap();
  if (TitleLines(description, 1).size() > kMaxTitleLines) __builtin_trap();

  const SlotSummary& slot = gSaveScreen.slots[0];
  std::string reason;
  if (slot.state == SlotState::kReadable && !SlotFileWhole(std::span(data, size), reason))
    __builtin_trap();
  if (!slot.thumbnail.empty() &&
      slot.thumbnail.size() != size_t{kThumbnailWidth} * kThumbnailHeight * 4)
    __builtin_trap();
  // The slot's thumbnail goes before the next input, so that each input frees what it took.
  gSaveScreen.slots[0] = {};
  return 0;
}
