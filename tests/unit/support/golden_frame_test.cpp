/*
 * Checks CompareWithGolden, which compares a frame given as a PixelView with a PNG golden and
 * returns "" on a match or a message naming the failure. Each test runs inside its own TempDir
 * made the working directory, with ZOLT_UPDATE_GOLDENS cleared before and after. The tests show
 * that setting the variable to exactly 1 writes the golden. They also show that a failed
 * comparison leaves the frame under golden-actual, while a match leaves nothing there.
 */
#include "golden_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "temp_dir.h"

namespace {

// A 4 x 3 frame of bytes blue, green, red, alpha; pixel (x, y) has red 10 x + y.
std::vector<uint8_t> FrameBytes() {
  std::vector<uint8_t> bytes;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x)
      bytes.insert(bytes.end(), {5, 7, static_cast<uint8_t>(10 * x + y), 255});
  }
  return bytes;
}

PixelView View(const std::vector<uint8_t>& bytes, int width = 4, int height = 3) {
  // The stride is width * 4: rows are packed with no padding.
  return PixelView{bytes.data(), width, height, width * 4};
}

class GoldenFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::current_path(dir.Path());
    // Cleared so a value set outside the test run cannot turn a comparison into a rewrite.
    unsetenv("ZOLT_UPDATE_GOLDENS");
  }
  void TearDown() override { unsetenv("ZOLT_UPDATE_GOLDENS"); }

  // The golden written from the frame, as a reviewed golden would have been.
  std::filesystem::path Rewritten(const std::vector<uint8_t>& bytes) {
    setenv("ZOLT_UPDATE_GOLDENS", "1", 1);
    EXPECT_EQ(CompareWithGolden(golden, View(bytes)), "");
    unsetenv("ZOLT_UPDATE_GOLDENS");
    return golden;
  }

  TempDir dir;
  std::filesystem::path golden = dir.Path() / "goldens" / "frame.png";
  std::filesystem::path actual = dir.Path() / "golden-actual" / "frame.png";
};

TEST_F(GoldenFrameTest, AMissingGoldenFailsAndIsNotWritten) {
  std::string why = CompareWithGolden(golden, View(FrameBytes()));
  EXPECT_NE(why.find("no golden"), std::string::npos) << why;
  EXPECT_FALSE(std::filesystem::exists(golden));
  EXPECT_TRUE(std::filesystem::exists(actual));
}

TEST_F(GoldenFrameTest, TheRewriteOptionWritesAGoldenThatThenMatches) {
  std::vector<uint8_t> bytes = FrameBytes();
  Rewritten(bytes);
  EXPECT_TRUE(std::filesystem::exists(golden));
  EXPECT_EQ(CompareWithGolden(golden, View(bytes)), "");
  // A match after the rewrite leaves no actual frame behind.
  EXPECT_FALSE(std::filesystem::exists(actual));
  // With the option set to anything but 1 nothing is rewritten.
  setenv("ZOLT_UPDATE_GOLDENS", "yes", 1);
  bytes[0] = 99;
  EXPECT_NE(CompareWithGolden(golden, View(bytes)), "");
}

TEST_F(GoldenFrameTest, AMismatchNamesTheFirstDifferingPixelWithinTheTolerance) {
  std::vector<uint8_t> bytes = FrameBytes();
  Rewritten(bytes);
  // The index is (y * 4 + x) * 4 + channel, so the red of (2, 1) goes from 21 to 23.
  bytes[(1 * 4 + 2) * 4 + 2] += 2;  // red of (2, 1)
  bytes[(2 * 4 + 3) * 4 + 1] += 1;  // green of (3, 2)
  std::string why = CompareWithGolden(golden, View(bytes));
  // Pixels print as red, green, blue in hex: 0x17 is 23 against the golden's 0x15, 21, with green
  // 7 and blue 5 unchanged.
  EXPECT_NE(why.find("pixel (2, 1) is 170705, golden 150705"), std::string::npos) << why;
  EXPECT_TRUE(std::filesystem::exists(actual));
  // A tolerance of 1 still fails on the red that is off by 2, while 2 accepts both changes.
  why = CompareWithGolden(golden, View(bytes), 1);
  EXPECT_NE(why.find("pixel (2, 1)"), std::string::npos) << why;
  EXPECT_EQ(CompareWithGolden(golden, View(bytes), 2), "");
}

TEST_F(GoldenFrameTest, AnotherSizeFails) {
  std::vector<uint8_t> bytes = FrameBytes();
  Rewritten(bytes);
  // Only the height differs, and the message gives both sizes.
  std::string why = CompareWithGolden(golden, View(bytes, 4, 2));
  EXPECT_NE(why.find("golden is 4 x 3, frame 4 x 2"), std::string::npos) << why;
}

}  // namespace
