#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/sjis.h"
#include "platform/back_buffer.h"
#include "platform/backend/menu_strip.h"
#include "platform/backend/sdl_backend.h"
#include "platform/draw.h"
#include "platform/headless_backend.h"
#include "platform/input_state.h"
#include "platform/key_codes.h"
#include "platform/window.h"
#include "platform/window_menu.h"

namespace {

// A private X server for the test: Xvfb picks a free display and writes its number to a pipe.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(pipe_ends[0]);
      std::string fd = std::to_string(pipe_ends[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipe_ends[1]);
    // The number can arrive in more than one write; it ends with a newline.
    std::string number;
    char c = 0;
    while (pid_ > 0 && read(pipe_ends[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipe_ends[0]);
    if (c == '\n' && !number.empty()) display_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& Name() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y) {
  size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {pixels[at + 2], pixels[at + 1], pixels[at]};
}

// The back buffer's rows first..last - 1 opaque red, the others opaque black.
void PaintBackBufferRows(int first, int last) {
  PixelView view = GetBackBufferView();
  auto* pixels = const_cast<uint8_t*>(view.pixels);
  for (int y = 0; y < view.height; ++y) {
    for (int x = 0; x < view.width; ++x) {
      uint8_t* pixel = pixels + y * view.pitch + x * 4;
      pixel[0] = 0;
      pixel[1] = 0;
      pixel[2] = y >= first && y < last ? 255 : 0;
      pixel[3] = 255;
    }
  }
}

// The window menu's band above the picture in window mode.
constexpr int kBand = MenuStrip::kRowHeight;

void PushMouse(Uint32 type, int x, int y, uint8_t button = SDL_BUTTON_LEFT) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x;
    event.motion.y = y;
  } else {
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
  }
  SDL_PushEvent(&event);
}

class SdlWindow : public testing::Test {
 protected:
  void SetUp() override {
    if (display_.Name().empty())
      GTEST_SKIP() << "no display server could start (Xvfb missing or failed to run): the SDL "
                      "window is not tested here";
    setenv("DISPLAY", display_.Name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The software renderer: no GL driver is loaded, so nothing of it outlives the test.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    std::string error;
    std::unique_ptr<SdlBackend> backend = SdlBackend::Make(&error);
    if (!backend) GTEST_SKIP() << "SDL video cannot use the virtual display: " << error;
    sdl_ = backend.get();
    SetBackend(std::move(backend));
  }

  // The window goes before its display server does.
  void TearDown() override { SetBackend(std::make_unique<HeadlessBackend>(HeadlessOptions{})); }

  VirtualDisplay display_;
  SdlBackend* sdl_ = nullptr;
};

}  // namespace

TEST_F(SdlWindow, PresentsTheBackBufferScaledAndReadsItBack) {
  ASSERT_EQ(SetGraphMode(160, 120, 32, 60), 0);
  SetWindowSizeExtendRate(2.0);
  SetMainWindowText(Sjis("テスト"));
  ASSERT_EQ(DxLib_Init(), 0);
  // Left half red, right half blue, straight into the back buffer's pixels.
  PixelView view = GetBackBufferView();
  ASSERT_EQ(view.width, 160);
  auto* pixels = const_cast<uint8_t*>(view.pixels);
  for (int y = 0; y < view.height; ++y) {
    for (int x = 0; x < view.width; ++x) {
      uint8_t* pixel = pixels + y * view.pitch + x * 4;
      pixel[0] = x < 80 ? 0 : 255;
      pixel[1] = 0;
      pixel[2] = x < 80 ? 255 : 0;
      pixel[3] = 255;
    }
  }
  EXPECT_EQ(ScreenFlip(), 0);
  EXPECT_EQ(ProcessMessage(), 0);

  std::vector<uint8_t> window;
  int width = 0, height = 0;
  ASSERT_TRUE(sdl_->ReadWindowPixels(&window, &width, &height));
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, kBand + 240);
  Rgb left = PixelAt(window, width, 40, kBand + 120);
  Rgb right = PixelAt(window, width, 280, kBand + 120);
  EXPECT_EQ(left.r, 255);
  EXPECT_EQ(left.b, 0);
  EXPECT_EQ(right.r, 0);
  EXPECT_EQ(right.b, 255);

  // Input in window pixels reaches the engine in back-buffer pixels.
  PushMouse(SDL_MOUSEMOTION, 200, kBand + 100);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_LSHIFT;
  SDL_PushEvent(&key);
  EXPECT_EQ(ProcessMessage(), 0);
  int x = 0, y = 0;
  GetMousePoint(&x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  EXPECT_EQ(CheckHitKey(kKeyLeftShift), 1);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(ProcessMessage(), -1);
  EXPECT_EQ(ScreenFlip(), 0);
  EXPECT_EQ(DxLib_End(), 0);
}

TEST_F(SdlWindow, FullScreenCoversTheScreenWithTheBackBufferCentredAndReturns) {
  ASSERT_EQ(SetGraphMode(320, 180, 32, 60), 0);
  ASSERT_EQ(DxLib_Init(), 0);
  PaintBackBufferRows(0, 180);
  ASSERT_EQ(ChangeWindowMode(false), 0);
  EXPECT_EQ(ScreenFlip(), 0);
  EXPECT_EQ(ProcessMessage(), 0);
  std::vector<uint8_t> window;
  int width = 0, height = 0;
  ASSERT_TRUE(sdl_->ReadWindowPixels(&window, &width, &height));
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);
  // 16:9 in 4:3: scaled to 1024 x 576, with 96 rows of black above and below.
  EXPECT_EQ(PixelAt(window, width, 512, 90).r, 0);
  EXPECT_EQ(PixelAt(window, width, 512, 100).r, 255);
  EXPECT_EQ(PixelAt(window, width, 2, 384).r, 255);
  EXPECT_EQ(PixelAt(window, width, 1021, 384).r, 255);
  EXPECT_EQ(PixelAt(window, width, 512, 667).r, 255);
  EXPECT_EQ(PixelAt(window, width, 512, 677).r, 0);

  ASSERT_EQ(ChangeWindowMode(true), 0);
  EXPECT_EQ(ScreenFlip(), 0);
  EXPECT_EQ(ProcessMessage(), 0);
  ASSERT_TRUE(sdl_->ReadWindowPixels(&window, &width, &height));
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, kBand + 180);
  EXPECT_EQ(PixelAt(window, width, 160, kBand + 2).r, 255);
  DxLib_End();
}

// Full screen and the borderless window cover the desktop from its corner; back in a window, the
// window is where it was, as the screen modes leave and enter them.
TEST_F(SdlWindow, AWindowBackFromFullScreenOrBorderlessIsWhereItWas) {
  const std::vector<std::pair<std::function<void()>, std::function<void()>>> ways = {
      {[] { ChangeWindowMode(false); },
       [] {
         SetWindowStyleMode(0);
         ChangeWindowMode(true);
       }},
      {[] {
         SetWindowStyleMode(2);
         SetWindowPosition(0, 0);
         SetWindowSizeExtendRate(2.0);
       },
       [] {
         SetWindowStyleMode(0);
         SetWindowSizeExtendRate(1.0);
       }},
  };
  ASSERT_EQ(SetGraphMode(320, 180, 32, 60), 0);
  SetWindowPosition(150, 100);
  ASSERT_EQ(DxLib_Init(), 0);
  for (size_t i = 0; i < ways.size(); ++i) {
    ways[i].first();
    EXPECT_EQ(ProcessMessage(), 0);
    ASSERT_EQ(sdl_->Position().x, 0) << i;
    ways[i].second();
    ASSERT_EQ(SetGraphMode(320, 180, 32, 60), 0);
    EXPECT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(sdl_->Position().x, 150) << i;
    EXPECT_EQ(sdl_->Position().y, 100) << i;
  }
  DxLib_End();
}

TEST_F(SdlWindow, TheMaximisedBorderlessWindowScalesTheBackBufferOverTheDesktop) {
  ASSERT_EQ(SetGraphMode(256, 144, 32, 60), 0);
  ASSERT_EQ(DxLib_Init(), 0);
  // A 16:9 game heightened to the 4:3 desktop, then scaled by the desktop height.
  ASSERT_EQ(SetGraphMode(256, 192, 32, 60), 0);
  PaintBackBufferRows(24, 168);
  SetWindowStyleMode(2);
  SetWindowPosition(0, 0);
  SetWindowSizeExtendRate(4.0);
  EXPECT_EQ(ScreenFlip(), 0);
  EXPECT_EQ(ProcessMessage(), 0);
  std::vector<uint8_t> window;
  int width = 0, height = 0;
  ASSERT_TRUE(sdl_->ReadWindowPixels(&window, &width, &height));
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);
  EXPECT_EQ(PixelAt(window, width, 512, 90).r, 0);
  EXPECT_EQ(PixelAt(window, width, 512, 100).r, 255);
  EXPECT_EQ(PixelAt(window, width, 1021, 667).r, 255);
  EXPECT_EQ(PixelAt(window, width, 512, 677).r, 0);
  DxLib_End();
}

// The menu has a band of its own: the picture below it is the back buffer as it is, a press at
// the picture's top reaches the game, and one on an item in the band is the menu's.
TEST_F(SdlWindow, TheMenuHasABandAboveThePictureAndThePictureIsTheGames) {
  ASSERT_EQ(SetGraphMode(320, 240, 32, 60), 0);
  ASSERT_EQ(DxLib_Init(), 0);
  AddMenuItem_Name("", Gbk("保存"));
  AddMenuItem_Name("", Sjis("最大化"));
  PixelView view = GetBackBufferView();
  auto* pixels = const_cast<uint8_t*>(view.pixels);
  for (int y = 0; y < view.height; ++y) {
    for (int x = 0; x < view.width; ++x) {
      uint8_t* pixel = pixels + y * view.pitch + x * 4;
      pixel[0] = static_cast<uint8_t>(x);
      pixel[1] = static_cast<uint8_t>(y);
      pixel[2] = static_cast<uint8_t>(x ^ y);
      pixel[3] = 255;
    }
  }
  EXPECT_EQ(ScreenFlip(), 0);

  std::vector<uint8_t> window;
  int width = 0, height = 0;
  ASSERT_TRUE(sdl_->ReadWindowPixels(&window, &width, &height));
  ASSERT_EQ(width, 320);
  ASSERT_EQ(height, kBand + 240);
  EXPECT_EQ(PixelAt(window, width, width - 2, 3).r, 240) << "the band, without the pointer";
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      Rgb shown = PixelAt(window, width, x, kBand + y);
      ASSERT_EQ(shown.b, x & 0xFF) << x << "," << y;
      ASSERT_EQ(shown.g, y & 0xFF) << x << "," << y;
      ASSERT_EQ(shown.r, (x ^ y) & 0xFF) << x << "," << y;
    }
  }

  PushMouse(SDL_MOUSEBUTTONDOWN, 40, kBand + 10, SDL_BUTTON_RIGHT);
  EXPECT_EQ(ProcessMessage(), 0);
  EXPECT_EQ(GetMouseInput(), 2);
  int x = 0, y = 0;
  GetMousePoint(&x, &y);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 10);
  PushMouse(SDL_MOUSEBUTTONUP, 40, kBand + 10, SDL_BUTTON_RIGHT);
  EXPECT_EQ(ProcessMessage(), 0);

  PushMouse(SDL_MOUSEMOTION, 15, 5);
  PushMouse(SDL_MOUSEBUTTONDOWN, 15, 5);
  PushMouse(SDL_MOUSEBUTTONUP, 15, 5);
  EXPECT_EQ(ProcessMessage(), 0);
  EXPECT_EQ(CheckMenuItemSelect_Name(Gbk("保存")), 1);
  EXPECT_EQ(GetMouseInput(), 0);  // the game never saw the click
  GetMousePoint(&x, &y);
  EXPECT_EQ(y, 10) << "nor the pointer in the band";
  DxLib_End();
}

// An instant click or key tap arrives whole between two frames: the frame after sees it held,
// the one after that released.
TEST_F(SdlWindow, AnInstantClickAndKeyTapAreSeenByTheNextFrame) {
  ASSERT_EQ(SetGraphMode(320, 240, 32, 60), 0);
  ASSERT_EQ(DxLib_Init(), 0);
  PushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
  PushMouse(SDL_MOUSEBUTTONUP, 100, 100);
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event key{};
    key.type = type;
    key.key.keysym.scancode = SDL_SCANCODE_RETURN;
    SDL_PushEvent(&key);
  }
  EXPECT_EQ(ProcessMessage(), 0);
  char keys[256];
  EXPECT_EQ(GetMouseInput(), 1);
  GetHitKeyStateAll(keys);
  EXPECT_EQ(keys[kKeyReturn], 1);
  EXPECT_EQ(ProcessMessage(), 0);
  EXPECT_EQ(GetMouseInput(), 0);
  GetHitKeyStateAll(keys);
  EXPECT_EQ(keys[kKeyReturn], 0);
  DxLib_End();
}

// The GL driver of a machine without a graphics device (a virtual display always is one) draws on
// the processor at several times the memory and time of SDL's own software renderer.
TEST_F(SdlWindow, TheSoftwareRendererDrawsWhenGlWouldRunOnTheProcessor) {
  unsetenv("SDL_RENDER_DRIVER");
  unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
  ASSERT_EQ(SetGraphMode(160, 120, 32, 60), 0);
  ASSERT_EQ(DxLib_Init(), 0);
  EXPECT_EQ(sdl_->RendererName(), "software");
  DxLib_End();
}

// Named by the user, the software renderer still draws into a window surface without GL.
TEST_F(SdlWindow, TheNamedSoftwareRendererKeepsGlOffTheWindowSurface) {
  unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
  ASSERT_EQ(SetGraphMode(160, 120, 32, 60), 0);
  ASSERT_EQ(DxLib_Init(), 0);
  EXPECT_EQ(sdl_->RendererName(), "software");
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "0");
  DxLib_End();
}

TEST_F(SdlWindow, AFrameLikeTheLastOneShownIsNotPresentedAgain) {
  ASSERT_EQ(SetGraphMode(160, 120, 32, 60), 0);
  ASSERT_EQ(DxLib_Init(), 0);
  AddMenuItem_Name("", Sjis("最大化"));
  ASSERT_EQ(ScreenFlip(), 0);
  uint64_t shown = sdl_->FramesShown();
  EXPECT_EQ(ScreenFlip(), 0);
  EXPECT_EQ(sdl_->FramesShown(), shown);

  DrawBox(7, 5, 8, 6, 0x004000, 1);
  EXPECT_EQ(ScreenFlip(), 0);
  EXPECT_EQ(sdl_->FramesShown(), ++shown);  // one changed pixel is a new frame
  DrawBox(7, 5, 8, 6, 0x004000, 1);
  EXPECT_EQ(ScreenFlip(), 0);
  EXPECT_EQ(sdl_->FramesShown(), shown);  // drawn again, to the same pixels

  PushMouse(SDL_MOUSEMOTION, 15, 5);  // the pointer lights an item over an unchanged picture
  EXPECT_EQ(ProcessMessage(), 0);
  EXPECT_EQ(ScreenFlip(), 0);
  EXPECT_EQ(sdl_->FramesShown(), ++shown);

  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_PushEvent(&exposed);
  EXPECT_EQ(ProcessMessage(), 0);
  EXPECT_EQ(ScreenFlip(), 0);
  EXPECT_EQ(sdl_->FramesShown(), ++shown);  // the window lost its picture
  EXPECT_EQ(ScreenFlip(), 0);
  EXPECT_EQ(sdl_->FramesShown(), shown);
  DxLib_End();
}
