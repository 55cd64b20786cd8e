// The sample title's scenes at 1280 × 720: the title screen, a room, a park made of a base and a
// tree part, an evening street, and the rule picture of its mask fade.
#include <cmath>

#include "canvas.h"
#include "pictures.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

Canvas TitleScreen() {
  Canvas c(kWidth, kHeight);
  c.VerticalGradient(Rgb(0x101848), Rgb(0x5A3A78));
  c.Glow(960, 180, 420, WithAlpha(0xFFD9A0, 150));
  for (int i = 0; i < 40; ++i) {
    double x = std::fmod(i * 337.0, kWidth);
    double y = std::fmod(i * 191.0, kHeight * 0.6);
    c.FillEllipse(x, y, 2.5, 2.5, WithAlpha(0xFFFFFF, 200));
  }
  c.FillEllipse(640, 980, 900, 420, Rgb(0x201030));
  c.DrawTextCentred(640, 200, "ZOLT サンプル", 72, Rgb(0xFFFFFF));
  c.DrawTextCentred(640, 310, "小さな物語", 32, Rgb(0xE8D8FF));
  return c;
}

Canvas Room() {
  Canvas c(kWidth, kHeight);
  c.VerticalGradient(Rgb(0xE8D8C0), Rgb(0xC8B090));
  c.FillRect(0, 520, kWidth, 200, Rgb(0x8A6040));
  c.FillRect(0, 512, kWidth, 8, Rgb(0x6A4428));
  c.FillRoundRect(120, 90, 360, 280, 8, Rgb(0x7090C0));
  c.Glow(300, 200, 260, WithAlpha(0xFFFFFF, 120));
  c.FillRect(294, 90, 12, 280, Rgb(0xF0E8E0));
  c.FillRect(120, 224, 360, 12, Rgb(0xF0E8E0));
  c.FillRoundRect(820, 300, 300, 240, 12, Rgb(0x5A3A20));
  c.FillRect(840, 330, 260, 20, Rgb(0x7A5030));
  c.FillEllipse(980, 290, 46, 20, Rgb(0x40A060));
  return c;
}

Canvas ParkBase() {
  Canvas c(kWidth, kHeight);
  c.VerticalGradient(Rgb(0x78B8F0), Rgb(0xD8F0FF));
  c.Glow(200, 120, 200, WithAlpha(0xFFFFE0, 200));
  c.FillEllipse(640, 900, 1100, 420, Rgb(0x58A048));
  c.FillEllipse(200, 820, 600, 300, Rgb(0x68B058));
  c.FillRoundRect(480, 560, 320, 30, 10, Rgb(0x8A5A30));
  c.FillRect(500, 590, 16, 60, Rgb(0x6A4020));
  c.FillRect(764, 590, 16, 60, Rgb(0x6A4020));
  return c;
}

// The park's tree, a part laid over the base with transparent surroundings.
Canvas ParkTree() {
  Canvas c(kWidth, kHeight);
  c.FillRect(1010, 300, 60, 360, Rgb(0x6A4020));
  c.FillEllipse(1040, 260, 190, 170, Rgb(0x3A8038));
  c.FillEllipse(960, 320, 120, 100, Rgb(0x48903F));
  c.FillEllipse(1130, 330, 110, 90, Rgb(0x2F7030));
  return c;
}

Canvas Evening() {
  Canvas c(kWidth, kHeight);
  c.VerticalGradient(Rgb(0xF08050), Rgb(0x402050));
  c.Glow(640, 520, 380, WithAlpha(0xFFC060, 220));
  for (int i = 0; i < 7; ++i) {
    int h = 180 + (i * 97) % 220;
    c.FillRect(i * 190 - 20, kHeight - h, 170, h, Rgb(0x281830));
  }
  return c;
}

// A rule picture: the mask fade shows the new picture where its grey is low first, so a swirl
// opens from the centre outwards.
Canvas SwirlRule() {
  Canvas c(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      double dx = x - kWidth / 2.0;
      double dy = y - kHeight / 2.0;
      double r = std::hypot(dx, dy) / std::hypot(kWidth / 2.0, kHeight / 2.0);
      double turn = (std::atan2(dy, dx) + M_PI) / (2 * M_PI);
      double v = std::fmod(r * 0.8 + turn * 0.2, 1.0);
      uint32_t g = static_cast<uint32_t>(v * 255);
      c.SetPixel(x, y, Rgb(g << 16 | g << 8 | g));
    }
  }
  return c;
}

}  // namespace

bool MakeBackgrounds(const std::string& folder) {
  return TitleScreen().SavePng(folder + "/BG_TITLE.png") &&
         Room().SavePng(folder + "/BG_ROOM.png") &&
         ParkBase().SavePng(folder + "/BG_PARK_BASE.png") &&
         ParkTree().SavePng(folder + "/BG_PARK_TREE.png") &&
         Evening().SavePng(folder + "/BG_EVENING.png") &&
         SwirlRule().SavePng(folder + "/RULE_SWIRL.png");
}
