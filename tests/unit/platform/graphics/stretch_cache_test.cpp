#include "platform/graphics/stretch_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "draw_test_support.h"
#include "platform/draw.h"

namespace {

constexpr int kWidth = 24;
constexpr int kHeight = 16;

// A picture with soft edges: opaque middle, part-transparent rim, transparent corners.
uint32_t Soft(int x, int y) {
  int dx = 2 * x - 8, dy = 2 * y - 6;
  uint32_t alpha = dx * dx + dy * dy < 30 ? 255u : dx * dx + dy * dy < 60 ? 90u : 0u;
  return alpha << 24 | static_cast<uint32_t>(x * 29 + 7) << 16 |
         static_cast<uint32_t>(y * 37 + 3) << 8 | static_cast<uint32_t>(x * y * 11 & 0xFF);
}

struct Zoom {
  int x1, y1, x2, y2;
  int transFlag = 1;
  int blend = 255;
};

class StretchCache : public ::testing::Test {
 protected:
  void SetUp() override {
    ResizeBackBuffer(kWidth, kHeight);
    background_ = MakeGraphOfPixels(kWidth, kHeight, [](int x, int y) {
      return 0xFF000000u | static_cast<uint32_t>(x * 10) << 16 | static_cast<uint32_t>(y * 15);
    });
    picture_ = MakeGraphOfPixels(9, 7, Soft);
    SetDrawMode(DX_DRAWMODE_BILINEAR);
    ForgetStretches();
  }
  void TearDown() override {
    SetDrawMode(DX_DRAWMODE_NEAREST);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
  }

  // Composes a frame of the background and the zoomed picture (none when zoom is null) and
  // returns its pixels.
  PixelWords Frame(const Zoom* zoom) {
    ClearDrawScreen();
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    DrawGraph(0, 0, background_, 0);
    if (zoom) {
      SetDrawBlendMode(DX_BLENDMODE_ALPHA, zoom->blend);
      DrawExtendGraph(zoom->x1, zoom->y1, zoom->x2, zoom->y2, picture_, zoom->transFlag);
    }
    // Read as a shot reads it, so that a frame equal to the last is composed all the same.
    return BackBufferSurface().pixels;
  }

  int background_ = -1;
  int picture_ = -1;
};

// The samples of a 15 x 12 stretch.
constexpr size_t kStretchBytes = 15 * 12 * 4;

// A frame drawn after two that kept their samples gives the pixels of the same frame drawn with
// nothing kept, whether the kept samples fit it or not.
TEST_F(StretchCache, AKeptStretchDrawsTheSamePixelsAsAFreshOne) {
  const Zoom first{2, 1, 17, 13};
  struct Case {
    const char* name;
    Zoom next;
    std::function<void(int picture)> change;
    bool reused;
  };
  const std::vector<Case> cases = {
      {"same rectangle", first, nullptr, true},
      {"same rectangle at half alpha", {2, 1, 17, 13, 1, 128}, nullptr, true},
      {"pixels rewritten", first,
       [](int picture) {
         for (uint32_t& pixel : WritableGraph(picture)->surface.pixels) pixel ^= 0x00FF8040u;
       },
       false},
      {"moved by a pixel", {3, 1, 18, 13}, nullptr, false},
      {"zoomed a pixel wider", {2, 1, 18, 13}, nullptr, false},
      {"partly off the screen", {-5, -2, 10, 10}, nullptr, false},
      {"alpha ignored", {2, 1, 17, 13, 0}, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    picture_ = MakeGraphOfPixels(9, 7, Soft);
    ForgetStretches();
    Frame(&first);
    const PixelWords before = Frame(&first);
    ASSERT_EQ(KeptStretchBytes(), kStretchBytes);
    if (c.change) c.change(picture_);
    const PixelWords kept = Frame(&c.next);
    EXPECT_EQ(KeptStretchCount(), c.reused ? 1 : 2);
    ForgetStretches();
    const PixelWords fresh = Frame(&c.next);
    EXPECT_TRUE(kept == fresh);
    EXPECT_EQ(kept == before, c.reused && c.next.blend == first.blend);
  }
}

TEST_F(StretchCache, AStretchNoLongerDrawnIsDroppedAfterTwoFrames) {
  const Zoom zoom{2, 1, 17, 13};
  for (int frame = 0; frame < 4; ++frame) {
    Frame(&zoom);
    EXPECT_EQ(KeptStretchCount(), 1);
    EXPECT_EQ(KeptStretchBytes(), frame == 0 ? 0 : kStretchBytes);
  }
  Frame(nullptr);
  EXPECT_EQ(KeptStretchBytes(), kStretchBytes);
  Frame(nullptr);
  EXPECT_EQ(KeptStretchCount(), 0);
  EXPECT_EQ(KeptStretchBytes(), 0u);
}

// A zoom that changes every frame keeps no samples, and only this frame's entry and the last's.
TEST_F(StretchCache, AMovingStretchKeepsNoSamples) {
  for (int frame = 0; frame < 6; ++frame) {
    const Zoom zoom{frame, 1, 15 + frame, 13};
    Frame(&zoom);
    EXPECT_EQ(KeptStretchCount(), std::min(frame + 1, 2));
    EXPECT_EQ(KeptStretchBytes(), 0u);
  }
}

}  // namespace
