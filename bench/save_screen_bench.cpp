// The save/load screen with 200 slot files on a 1280 x 720 screen: opening it (every slot file
// examined, the page's ten panels drawn with their thumbnails) and a page change (every slot
// examined again). Budget: each within one 16 ms frame; the counter budget_ratio is the time per
// operation over 16 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/pictures/debug_font.h"
#include "core/startup/initialize_game.h"
#include "platform/back_buffer.h"
#include "temp_dir.h"
#include "ui/save/save_state.h"
#include "ui/save/slot_file.h"
#include "ui/screens/save_screen.h"

namespace {

constexpr double kBudgetSeconds = 0.016;
constexpr int kThumbnailWidth = 160;
constexpr int kThumbnailHeight = 90;

// Ten panels of 240 x 100 a page, twenty pages, each panel with its thumbnail and date, time and
// title in the debug font; 200 slot files of the full size.
struct SavedTitle {
  TempDir dir;
  SavedTitle() {
    std::filesystem::current_path(dir.Path());
    setenv("XDG_CONFIG_HOME", (dir.Path() / "config").c_str(), 1);
    gRegistryKey = "ZoltSaveScreenBench";
    gRegistrySection = "Game";
    gScreenWidth = 1280;
    gScreenHeight = 720;
    ResizeBackBuffer(1280, 720);
    gFontSettings.name = Sjis("ＭＳ ゴシック");
    BuildDebugFontAtlas();
    const std::vector<std::pair<int, int>> cells = {{112, 240},
                                                    {113, 100},
                                                    {114, 20},
                                                    {115, 100},
                                                    {116, 250},
                                                    {117, 110},
                                                    {120, 24},
                                                    {121, 24},
                                                    {122, 20},
                                                    {123, 20},
                                                    {124, 28},
                                                    {125, 0},
                                                    {126, kThumbnailWidth},
                                                    {127, kThumbnailHeight},
                                                    {128, 70},
                                                    {129, 5},
                                                    {130, 1},
                                                    {CfgSaveColumns, 5},
                                                    {CfgSaveRows, 2},
                                                    {CfgSavePages, 20}};
    for (const auto& [cell, value] : cells) gConfig[cell] = value;
    gSaveFolder = (dir.Path() / "save").string();
    std::vector<uint8_t> file(SlotFileSize(kThumbnailWidth, kThumbnailHeight), 0x40);
    const std::string description = "2026/12/03 08:05:06\nTHE LONG ROAD HOME\\NPART TWO";
    std::copy(description.begin(), description.end(), file.begin() + 2);
    file[2 + description.size()] = 0;
    for (int slot = 1; slot <= kMaxSaveSlot; ++slot) {
      char name[32];
      std::snprintf(name, sizeof name, "save/save%02d.sav", slot);
      dir.Write(name, file);
    }
  }
};

SavedTitle& Title() {
  static SavedTitle title;
  return title;
}

void Budget(benchmark::State& state) {
  state.counters["budget_ratio"] = benchmark::Counter(
      kBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_OpenWith200Slots(benchmark::State& state) {
  Title();
  for (auto _ : state) {
    OpenSaveLoadScreen(kLoadScreen, 1);
    state.PauseTiming();
    CloseSaveLoadScreen();
    state.ResumeTiming();
  }
  Budget(state);
}
BENCHMARK(BM_OpenWith200Slots)->Unit(benchmark::kMillisecond);

void BM_PageChange(benchmark::State& state) {
  Title();
  OpenSaveLoadScreen(kLoadScreen, 1);
  int32_t page = 0;
  for (auto _ : state) {
    page = (page + 1) % 20;
    ShowSavePage(page);
  }
  CloseSaveLoadScreen();
  Budget(state);
}
BENCHMARK(BM_PageChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
