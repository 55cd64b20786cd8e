/*
 * Tests ScrollImage, which scrolls an archived picture larger than the 640 × 480 screen in one of
 * four directions. It presents each step and leaves the final view as the background still
 * picture, under gBackgroundName. Every test picture is marked so that each pixel holds its own
 * row and column / 8. A present hook records the spot at the back buffer's top-left corner, so
 * each test sees the whole path the view took. The tests also cover an early end on a button
 * press, a picture no larger than the screen, arguments out of range, a closed window, and a
 * device reset during the scroll.
 */
#include "stage/movies/picture_scroll.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/routing.h"
#include "common/script_error.h"
#include "core/archive/archive_image_encoder.h"
#include "core/archive/archive_tables.h"
#include "core/archive/table_archive_writer.h"
#include "core/config/game_config.h"
#include "core/input/input_globals.h"
#include "platform/back_buffer.h"
#include "platform/graphics/graph_store.h"
#include "platform/headless_backend.h"
#include "platform/soft_image.h"
#include "platform/window.h"
#include "stage/drawing/graphics_rebuild.h"
#include "stage/drawing/scene_render.h"
#include "stage/images/image_cache.h"
#include "stage/images/screen_capture.h"
#include "stage/layers/background_layer.h"
#include "stage/layers/layer_records.h"
#include "temp_dir.h"

namespace {

// A picture whose pixel (x, y) tells where it lies: green and red the row, blue the column / 8.
uint32_t Marker(int x, int y) {
  // For example, (16, 300) gives red 1, green 44 and blue 2, which is 0xFF012C02; rows above 65535
  // or columns beyond 2047 would wrap.
  return 0xFF000000u | static_cast<uint32_t>((y >> 8) << 16 | (y & 0xFF) << 8 | (x / 8 & 0xFF));
}

TableArchiveEntry MarkedPicture(const std::string& name, int width, int height) {
  std::vector<uint8_t> bytes;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(Marker(x, y) >> (8 * k)));
  return {name, EncodeArchiveImage(bytes, static_cast<uint16_t>(width),
                                   static_cast<uint16_t>(height), {true, false})};
}

// The picture's (x, y) shown at the screen's top-left corner, as (column / 8, row).
struct Spot {
  int column8;
  int row;
  bool operator==(const Spot&) const = default;
};
Spot SpotOf(uint32_t pixel) {
  // The inverse of Marker: 0xFF012C02 gives {2, 300}.
  return {static_cast<int>(pixel & 0xFF),
          static_cast<int>((pixel >> 16 & 0xFF) << 8 | (pixel >> 8 & 0xFF))};
}

class PictureScrollTest : public testing::Test {
 protected:
  // Each call writes fresh archives and a fresh backend, so a test can pass its own
  // HeadlessOptions, such as scripted input or failures.
  void Start(HeadlessOptions options = {}) {
    std::filesystem::current_path(dir_.Path());
    dir_.Write("zt_scr.zlk", WriteScriptArchive({}, false));
    dir_.Write("zt_gra.zlk", WriteGraphicArchive({MarkedPicture("TALL", 640, 1440),
                                                  MarkedPicture("WIDE", 1280, 480),
                                                  MarkedPicture("SMALL", 320, 240)}));
    ASSERT_EQ(LoadArchiveTables(), 0);
    LoadImageCached("", nullptr, nullptr);
    auto backend = std::make_unique<HeadlessBackend>(std::move(options));
    // The raw pointer is taken before SetBackend takes ownership, so the present hook can still be
    // set.
    HeadlessBackend* headless = backend.get();
    SetBackend(std::move(backend));
    gScreenWidth = 640;
    gScreenHeight = 480;
    ASSERT_EQ(DxLib_Init(), 0);
    ResizeBackBuffer(640, 480);
    // Records the spot at pixel (0, 0) each time a frame is presented, giving one entry per scroll
    // step.
    headless->SetPresentHook([this] { shown_.push_back(SpotOf(BackBufferSurface().Row(0)[0])); });
    SetScriptErrorHook([this](int, std::string_view text) { reports_.emplace_back(text); });
  }
  void TearDown() override { SetScriptErrorHook(nullptr); }

  static Spot BackgroundSpot(int x = 0, int y = 0) {
    const GraphRecord* record = FindGraph(gBackgroundImages.still.graph);
    // {-1, -1} means no still background graph exists.
    return record ? SpotOf(record->surface.Row(y)[x]) : Spot{-1, -1};
  }

  TempDir dir_;
  std::vector<Spot> shown_;
  std::vector<std::string> reports_;
};

TEST_F(PictureScrollTest, EachDirectionStepsByItsSpeedAndKeepsTheFinalView) {
  struct Case {
    const char* name;
    int direction;
    int speed;
    Spot first;
    Spot last;
    size_t presents;
    Spot final_view;
  };
  // Speeds 3, 4 and 5 move 8, 16 and 32 px a frame. TALL (1440 high) has 960 rows to travel, so
  // 120 steps of 8 go 0..952 and end on 960. WIDE (1280 wide) has 640 columns, which is column / 8
  // of 80.
  const Case cases[] = {
      {"TALL", 2, 3, {0, 0}, {0, 952}, 120, {0, 960}},  // up from its top, 8 px a frame
      {"TALL", 0, 5, {0, 960}, {0, 32}, 30, {0, 0}},    // down from its bottom, 32 px
      {"WIDE", 3, 4, {0, 0}, {78, 0}, 40, {80, 0}},     // left from its left edge, 16 px
      {"WIDE", 1, 4, {80, 0}, {2, 0}, 40, {0, 0}},      // right from its right edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " direction " << c.direction);
    // Each case starts from fresh archives and backend, and shown_ is cleared after it.
    Start();
    ScrollImage(c.name, c.direction, c.speed);
    ASSERT_EQ(shown_.size(), c.presents);
    EXPECT_EQ(shown_.front(), c.first);
    EXPECT_EQ(shown_.back(), c.last);
    EXPECT_EQ(BackgroundSpot(), c.final_view);
    EXPECT_EQ(gBackgroundName, c.name);
    shown_.clear();
  }
}

TEST_F(PictureScrollTest, AHeldButtonEndsItEarlyWithTheFinalViewAndIsNotHandedOutAgain) {
  HeadlessOptions options;
  ScriptedEvent press;
  press.frame = 10;
  press.kind = ScriptedEvent::Kind::kButton;
  press.button_bit = 1;
  press.down = true;
  options.input = {press};
  Start(options);
  ScrollImage("TALL", 2, 3);
  // The press comes at frame 10, so the scroll stops well short of its 120 steps.
  EXPECT_LT(shown_.size(), 12u);
  // The final view is still the bottom of the picture.
  EXPECT_EQ(BackgroundSpot(), (Spot{0, 960}));
  // The press remains in gMouseButtons after the scroll returns.
  EXPECT_EQ(gMouseButtons & 1, 1);
}

TEST_F(PictureScrollTest, APictureNoLargerThanTheScreenTakesNoStepAndIsCopiedClipped) {
  Start();
  ScrollImage("SMALL", 2, 0);
  EXPECT_TRUE(shown_.empty());
  // The view (0, 240 - 480) of a 320 x 240 picture: the picture sits at (0, 240), black around.
  EXPECT_EQ(BackgroundSpot(0, 240), (Spot{0, 0}));
  EXPECT_EQ(BackgroundSpot(319, 479), (Spot{39, 239}));
  // Black margin pixels also decode as {0, 0}, so the raw values below check that the margin is
  // black.
  EXPECT_EQ(BackgroundSpot(0, 0), (Spot{0, 0}));
  const GraphRecord* record = FindGraph(gBackgroundImages.still.graph);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->surface.Row(0)[0], 0xFF000000u);
  EXPECT_EQ(record->surface.Row(479)[320], 0xFF000000u);
}

TEST_F(PictureScrollTest, DirectionsAndSpeedsOutsideTheirRangesAreReportedAndDoNothing) {
  Start();
  // Directions 4 and -1 are outside 0..3, and speeds 6 and -1 are outside 0..5.
  for (auto [direction, speed] : {std::pair{4, 0}, {-1, 0}, {0, 6}, {2, -1}}) {
    reports_.clear();
    ScrollImage("TALL", direction, speed);
    EXPECT_EQ(reports_.size(), 1u);
    EXPECT_TRUE(shown_.empty());
    // The background is left unset, as it was before the call.
    EXPECT_EQ(gBackgroundName, "");
  }
}

TEST_F(PictureScrollTest, AClosedWindowEndsIt) {
  HeadlessOptions options;
  options.failures.close_at_frame = 5;
  Start(options);
  ScrollImage("TALL", 2, 0);
  // The scroll stops by the closing frame.
  EXPECT_LE(shown_.size(), 5u);
  // The window is still reported closed after the scroll returns.
  EXPECT_EQ(ProcessMessage(), -1);
}

TEST_F(PictureScrollTest, ADeviceResetMakesItsGraphAgainAndTheRebuildKeepsTheView) {
  HeadlessOptions options;
  options.failures.device_reset_at_frame = 20;
  Start(options);
  // Static so the capture-less lambda can count the rebuilds.
  static int rebuilds = 0;
  gSceneMode = kSceneScript;
  SetRestoreGraphCallback([] {
    ++rebuilds;
    RestoreGraphicsCallback();
  });
  ScrollImage("TALL", 2, 3);
  // The reset does not cost a step: the full 120 are presented.
  ASSERT_EQ(shown_.size(), 120u);
  EXPECT_EQ(rebuilds, 1);
  for (size_t i = 0; i < shown_.size(); ++i)
    ASSERT_EQ(shown_[i], (Spot{0, 8 * static_cast<int>(i)})) << i;
  EXPECT_EQ(BackgroundSpot(), (Spot{0, 960}));
  // A later rebuild keeps the final view, as does rendering the scene into gScreenCapture.
  RebuildGraphics(1);
  EXPECT_EQ(BackgroundSpot(), (Spot{0, 960}));
  RenderSceneToSoftImage();
  const uint32_t* rendered = GetSoftImagePixels(gScreenCapture, nullptr, nullptr);
  ASSERT_NE(rendered, nullptr);
  EXPECT_EQ(SpotOf(rendered[0]), (Spot{0, 960}));
  LoadBackground("SMALL", -1);
  // Loading an ordinary background releases the scroll's view picture.
  EXPECT_EQ(gScrollViewImage, -1);
}

}  // namespace
