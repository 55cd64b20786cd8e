// A display that reports no refresh rate is presented at 60 Hz, and time runs as on a display
// that reports 60 Hz: a timed wait, a fade and the staff roll, seen through the shots of two
// headless runs, one with each rate.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "e2e_title.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr uint32_t kRed = 0x903020;
constexpr uint32_t kBlue = 0x204890;
constexpr uint32_t kWhite = 0xFFFFFF;

// At 60 Hz: the wait holds the red picture for 100 frames, the alpha fade to blue takes about 64
// more, and the roll starts near frame 180: a line every 31 frames, each rising a pixel a frame
// from y 600, until the last SLEEP freezes them.
std::string Script() {
  std::string script =
      "@bg RED,0\n@sleep 1600\n@bg BLUE,3\n@sleep 200\n@ROLLMODE 1,400,500,40\n@BG RED\n";
  for (int i = 0; i < 12; ++i) script += "スタッフ一同\\\n";
  return script + "@SLEEP 30000\n";
}

constexpr int kWaiting = 95;
constexpr int kFading = 130;
constexpr int kRolling[] = {360, 450, 540};

// How many pixels of a shot are of the colour.
int PixelsOf(const DecodedImage& shot, uint32_t rgb) {
  int count = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) count += ShotPixel(shot, x, y) == rgb;
  }
  return count;
}

std::string ShotName(int refresh, int frame) {
  return "r" + std::to_string(refresh) + "_" + std::to_string(frame) + ".png";
}

TEST(UnreportedRefreshRatePlay, TimeRunsAsAtSixtyHertzThroughAWaitAFadeAndTheRoll) {
  E2eTitle title;
  title.WriteConfig(E2eTitle::DefaultFields() +
                    "text_window = 24, 30, 20, 3, 600, 120, 100, 40, 560, 100, 20, 10\n");
  title.AddFlatPicture("RED", kWidth, kHeight, kRed);
  title.AddFlatPicture("BLUE", kWidth, kHeight, kBlue);
  title.PackPictures();
  title.AddSource("_start", Script());
  title.PackScripts();
  std::vector<int> frames = {kWaiting, kFading};
  frames.insert(frames.end(), std::begin(kRolling), std::end(kRolling));
  for (int refresh : {60, 0}) {
    std::vector<std::string> args = {"--headless", "--frames", "541", "--refresh",
                                     std::to_string(refresh)};
    for (int frame : frames) {
      args.insert(args.end(), {"--shot", std::to_string(frame) + ":" + ShotName(refresh, frame)});
    }
    ProcessRun run = title.Play(args);
    ASSERT_EQ(run.status, 0) << run.output;
  }

  for (int refresh : {60, 0}) {
    SCOPED_TRACE(refresh);
    EXPECT_EQ(PixelsOf(title.Shot(ShotName(refresh, kWaiting)), kRed), kWidth * kHeight)
        << "the wait still holds the first picture";
    const DecodedImage fading = title.Shot(ShotName(refresh, kFading));
    EXPECT_EQ(PixelsOf(fading, kRed) + PixelsOf(fading, kBlue), 0) << "half way through the fade";
    for (int frame : kRolling) {
      EXPECT_GT(PixelsOf(title.Shot(ShotName(refresh, frame)), kWhite), 50)
          << "a line of the roll at frame " << frame;
    }
  }
  for (int frame : frames) {
    EXPECT_EQ(Differences(title.Shot(ShotName(60, frame)), title.Shot(ShotName(0, frame))), 0)
        << "frame " << frame;
  }
}

}  // namespace
