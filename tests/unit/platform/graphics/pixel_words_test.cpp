#include "platform/graphics/pixel_words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>

// A full-screen buffer starts on a huge-page boundary, so that the kernel can back it with huge
// pages; any buffer keeps what is written to it through growth.
TEST(PixelWords, LargeBuffersSitOnHugePagesAndEveryBufferKeepsItsPixels) {
  constexpr size_t kFullScreen = size_t{1280} * 720;
  for (size_t count : {size_t{3}, kFullScreen}) {
    PixelWords pixels(count);
    std::iota(pixels.begin(), pixels.end(), uint32_t{7});
    pixels.resize(count * 2, 0xFF000000u);
    EXPECT_EQ(pixels[0], 7u);
    EXPECT_EQ(pixels[count - 1], 7u + count - 1);
    EXPECT_EQ(pixels[count], 0xFF000000u);
    if (count == kFullScreen) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(pixels.data()) % (size_t{2} << 20), 0u);
    }
  }
}
