#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../stage/image_cache_fixture.h"
#include "common/message_state.h"
#include "common/message_window.h"
#include "common/routing.h"
#include "common/screen_origin.h"
#include "core/archive/archive_image_encoder.h"
#include "core/config/game_config.h"
#include "core/input/input_globals.h"
#include "core/loop/frame_clock.h"
#include "core/ui_calls.h"
#include "golden_frame.h"
#include "graph_fixture.h"
#include "platform/back_buffer.h"
#include "platform/draw.h"
#include "platform/graph.h"
#include "stage/drawing/draw_screen.h"
#include "stage/images/device_probe.h"
#include "stage/layers/layer_records.h"
#include "ui/window/quick_button_actions.h"
#include "ui/window/quick_buttons.h"
#include "ui/window/system_parts.h"
#include "ui/window/text_window_kind.h"

// Reviewed frames of the message window as the frame composes it, from the title's own window
// parts: the normal window with a lit, a hovered and a plain quick button and the name plate; the
// same halfway through the fade that hiding it starts; a custom window with a button grown under
// the pointer. Rewritten only with ZOLT_UPDATE_GOLDENS=1.

namespace {

constexpr int kTileWidth = 160, kTileHeight = 120;

uint32_t Rgb(int r, int g, int b) {
  return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
         static_cast<uint32_t>(b);
}

// A picture of the graphic archive drawn by a function of its pixels (0xAARRGGBB).
TableArchiveEntry Picture(const std::string& name, int width, int height,
                          const std::function<uint32_t(int, int)>& colour) {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t value = colour(x, y);
      for (int k = 0; k < 4; ++k) pixels.push_back(static_cast<uint8_t>(value >> (8 * k)));
    }
  }
  return {name, EncodeArchiveImage(pixels, static_cast<uint16_t>(width),
                                   static_cast<uint16_t>(height), {true, false})};
}

// A white-edged box of colour and alpha.
TableArchiveEntry Framed(const std::string& name, int width, int height, uint32_t colour,
                         uint32_t alpha) {
  return Picture(name, width, height, [=](int x, int y) {
    const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
    return edge ? 0xFFFFFFFFu : alpha << 24 | (colour & 0xFFFFFFu);
  });
}

// A button face: a disc of colour on a clear field.
TableArchiveEntry Button(const std::string& name, uint32_t colour) {
  return Picture(name, 10, 10, [=](int x, int y) {
    const int dx = 2 * x - 9, dy = 2 * y - 9;
    return dx * dx + dy * dy <= 90 ? colour : 0u;
  });
}

uint32_t BackgroundPixel(int x, int y) {
  return y < 70 ? Rgb(90 + y, 140 + y, 220) : Rgb(120 + x / 4, 90 + (x + y) % 20, 60);
}

class WindowGoldenTest : public ImageCacheTest {
 protected:
  void SetUp() override {
    std::filesystem::current_path(dir.Path());
    dir.Write("zt_scr.zlk", WriteScriptArchive({}, false));
    std::vector<TableArchiveEntry> pictures = {
        Framed("sys_tw", 152, 36, Rgb(20, 30, 80), 190),
        Framed("sys_np", 40, 10, Rgb(120, 40, 40), 255),
        Framed("MYWIN", 120, 30, Rgb(60, 20, 60), 220),
    };
    const uint32_t faces[] = {Rgb(230, 230, 230), Rgb(250, 200, 60), Rgb(90, 200, 250)};
    for (int n = 1; n <= 3; ++n) {
      const std::string stem = "SYS_QB0" + std::to_string(n);
      pictures.push_back(Button(stem + "A", faces[n - 1]));
      pictures.push_back(Button(stem + "B", Rgb(255, 120, 120)));
      pictures.push_back(Button(stem + "C", Rgb(80, 240, 80)));
    }
    dir.Write("zt_gra.zlk", WriteGraphicArchive(pictures));
    ASSERT_EQ(LoadArchiveTables(), 0);

    gScreenWidth = kTileWidth;
    gScreenHeight = kTileHeight;
    gDisplayHeight = kTileHeight;
    ResizeBackBuffer(3 * kTileWidth, kTileHeight);
    gDeviceProbeGraph = MakeGraph(1, 1, 0);
    gBackgroundImages.still.graph = MakeGraphOfPixels(kTileWidth, kTileHeight, BackgroundPixel);
    gSceneMode = kSceneScript;
    gSystemVariables[SysPlayState] = 1;
    gSettings[SettingWindowAlpha] = 220;
    gConfig[23] = 4;  // the normal window at (4, 80)
    gConfig[24] = 80;
    gConfig[45] = 6;  // its name plate
    gConfig[46] = -8;
    gConfig[47] = 30;  // the name canvas
    gConfig[48] = 6;
    for (int n = 1; n <= 3; ++n) {
      gConfig[52 + n] = 100 + (n - 1) * 14;  // button x in the window
      gConfig[68 + n] = 22;
    }
    LoadSystemParts();
    gUiCalls.DrawQuickButtons.Bind(DrawQuickButtons);
    gSystemVariables[SysWindowVisible] = 1;
    gWindowFade = {.level = kWindowFadeShown};
    gNamePlateState = 1;
  }

  // Composes `frames` frames into tile `tile`, keeping the tiles to its left.
  static void ComposeTile(int tile, int frames) {
    gScreenOriginX = tile * kTileWidth;
    gDisplayWidth = gScreenOriginX + kTileWidth;
    const int kept = tile == 0 ? -1 : MakeGraph(tile * kTileWidth, kTileHeight);
    if (kept != -1) GetDrawScreenGraph(0, 0, tile * kTileWidth, kTileHeight, kept);
    for (int frame = 0; frame < frames; ++frame) DrawScreen();
    if (kept != -1) DrawGraph(0, 0, kept, 0);
  }

  // The pointer over button n of the window at (window_x, window_y).
  static void PointAt(int n, int window_x, int window_y) {
    gMouseX = window_x + gConfig[52 + n] + 5;
    gMouseY = window_y + gConfig[68 + n] + 5;
    HitTestQuickButtons();
  }
};

TEST_F(WindowGoldenTest, NormalWindowItsFadeAndACustomWindow) {
  gSkipMode = 1;
  PointAt(2, 4, 80);
  ASSERT_EQ(gQuickButtons.hovered, 2);
  ComposeTile(0, 1);

  gSkipMode = 0;  // skipping would hide it at once
  RunQuickButtonAction(kQuickHideWindow);
  ASSERT_EQ(gWindowFade.frames_left, 16);
  ComposeTile(1, 8);

  gOverlayScreen = kOverlayNone;
  gNamePlateState = 0;
  gQuickButtonGrowLimit = 20;
  gSystemVariables[SysWindowX] = 20;
  gSystemVariables[SysWindowY] = 60;
  gCustomWindowImage = "MYWIN";
  SetTextWindowKind(kCustomWindow);
  gWindowFade = {.level = kWindowFadeShown};
  gSystemVariables[SysWindowVisible] = 1;
  for (int n = 1; n <= 3; ++n) {  // the buttons inside the custom window
    gConfig[52 + n] = 60 + (n - 1) * 16;
    gConfig[68 + n] = 10;
  }
  PointAt(3, 20, 60);
  ASSERT_EQ(gQuickButtons.hovered, 3);
  ComposeTile(2, 2);
  ASSERT_EQ(QuickButtonAt(3).zoom, 20);

  EXPECT_EQ(CompareWithGolden(GoldenPath("message_window"), GetBackBufferView()), "");
}

}  // namespace
