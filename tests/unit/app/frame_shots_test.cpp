#include "app/frame_shots.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/headless_backend.h"
#include "platform/image_file.h"
#include "platform/window.h"
#include "temp_dir.h"

namespace {

constexpr uint32_t kStart = 0x102030, kFirst = 0x405060, kShown = 0x708090, kDrawn = 0xA0B0C0;

void Fill(uint32_t rgb) {
  DrawBox(0, 0, 640, 480, 0xFF000000u | rgb, 1);
}

uint32_t ColourOf(const std::filesystem::path& png) {
  std::ifstream in(png, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  std::optional<DecodedImage> image = DecodeImageFile(bytes);
  if (!image) return 0xDEADBEEF;
  return image->pixels[0] & 0xFFFFFF;
}

}  // namespace

// A frame's shot is what the frame presents after taking its events; a frame that presents
// nothing shows what was presented before it, not what it drew and has not shown yet.
TEST(FrameShots, EachFrameIsWrittenAsItWasShown) {
  TempDir folder;
  std::vector<FrameShot> wanted;
  for (int frame = 0; frame <= 4; ++frame) {
    wanted.push_back({frame, (folder.Path() / (std::to_string(frame) + ".png")).string()});
  }
  SetBackend(std::make_unique<HeadlessBackend>(HeadlessOptions{}));
  FrameShots shots(wanted);
  SetPresentHook([&] { shots.AtPresent(); });
  SetFrameEndHook([&](int64_t frame) { shots.AtFrameEnd(frame); });
  ASSERT_EQ(DxLib_Init(), 0);

  Fill(kStart);
  ScreenFlip();
  Fill(kFirst);  // drawn by the first frame before the loop's present
  shots.BeforeFirstFrame();
  ProcessMessage();
  ScreenFlip();  // frame 1
  Fill(kShown);
  ScreenFlip();      // inside frame 2, as a message box shows itself
  ProcessMessage();  // frame 2 ends waiting,
  ProcessMessage();  // and so does frame 3,
  Fill(kDrawn);      // after which the game draws on,
  ProcessMessage();  // ends frame 4
  ScreenFlip();      // and presents it
  SetPresentHook({});
  SetFrameEndHook({});
  EXPECT_TRUE(shots.AllWritten());

  const uint32_t expected[] = {kStart, kFirst, kShown, kShown, kDrawn};
  for (int frame = 0; frame <= 4; ++frame) {
    EXPECT_EQ(ColourOf(folder.Path() / (std::to_string(frame) + ".png")), expected[frame]) << frame;
  }
}
