#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/routing.h"
#include "core/config/game_config.h"
#include "core/config/sprite_sets.h"
#include "core/extras_calls.h"
#include "core/stage_calls.h"
#include "extras/title_hooks.h"
#include "image_cache_fixture.h"
#include "platform/back_buffer.h"
#include "platform/graphics/graph_store.h"
#include "script/step_loop.h"
#include "stage/images/name_variant.h"
#include "stage/layers/background_parts.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/sprite_caches.h"
#include "stage/manpu/manpu_definition.h"

// A title whose graphic archive holds the given pictures, with the stage's layers bound as the
// executable binds them; emotion symbols asked for and reports are recorded. The game screen is
// 64 x 48.
class LayerTest : public ImageCacheTest {
 protected:
  void StartLayers(const std::vector<FlatPicture>& pictures) {
    Start(pictures);
    gFlushLayerCachesTestHook = nullptr;
    gStageCalls.ApplyNameVariant.Bind(ApplyNameVariant);
    gExtrasCalls.FilterTitleImageName.Bind(FilterTitleImageName);
    gSetManpuTestHook = RecordManpu;
    manpus().clear();
    gScreenWidth = 64;
    gScreenHeight = 48;
    ResizeBackBuffer(gScreenWidth, gScreenHeight);
    gSystemVariables = {};
    gStepAgain = 0;
    gStopStepping = 0;
  }

  // "name@position" of each SetManpu.
  static std::vector<std::string>& manpus() {
    static std::vector<std::string> calls;
    return calls;
  }
  static void RecordManpu(const std::string& name, int slot, int) {
    manpus().push_back(name + "@" + std::to_string(slot));
  }

  static uint32_t GraphPixel(int graph, int x, int y) {
    const GraphRecord* record = FindGraph(graph);
    if (!record || x >= record->surface.width || y >= record->surface.height) return 0xDEADBEEFu;
    return record->surface.Row(y)[x];
  }
  static uint32_t ImagePixel(int image, int x, int y) {
    int width = 0;
    const uint32_t* pixels = GetSoftImagePixels(image, &width, nullptr);
    return pixels ? pixels[y * width + x] : 0xDEADBEEFu;
  }

  // Whether the reports hold one that begins with text.
  bool Reported(const std::string& text) const {
    for (const std::string& report : reports) {
      if (report.find(text) != std::string::npos) return true;
    }
    return false;
  }
};
