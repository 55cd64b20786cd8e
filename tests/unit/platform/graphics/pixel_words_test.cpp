#include "platform/graphics/pixel_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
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

// A buffer grown without a value is zero wherever the memory comes from, also after buffers of
// the same sizes were written and freed.
TEST(PixelWords, BuffersGrownWithoutAValueAreZero) {
  constexpr size_t kFullScreen = size_t{1280} * 720;
  for (int round = 0; round < 2; ++round) {
    for (size_t count : {size_t{3}, size_t{5000}, kFullScreen}) {
      PixelWords pixels;
      pixels.resize(count);
      EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0u), static_cast<std::ptrdiff_t>(count))
          << count;
      std::fill(pixels.begin(), pixels.end(), 0xDEADBEEFu);
      PixelBytes bytes(count);
      EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), static_cast<std::ptrdiff_t>(count));
      std::fill(bytes.begin(), bytes.end(), uint8_t{0xAB});
    }
  }
}
