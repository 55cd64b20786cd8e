// The sample title's scenes at 1280 × 720: the title screen and its two menus' looks, a room, a
// park made of a base and a tree part, a pond, a hill, an evening street, and the rule picture of
// its mask fade.
#include <cmath>
#include <vector>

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

// A menu on the title screen, at rest or lit: the click map shows the lit look of the area under
// the pointer. The items stand 70 pixels apart from y 410, below the title's name.
Canvas TitleMenu(const std::vector<const char*>& labels, bool lit) {
  Canvas c = TitleScreen();
  for (size_t i = 0; i < labels.size(); ++i) {
    int y = 410 + static_cast<int>(i) * 70;
    c.FillRoundRect(490, y, 300, 60, 14, WithAlpha(0xA0C0FF, lit ? 240 : 160));
    c.FillRoundRect(493, y + 3, 294, 54, 12,
                    lit ? WithAlpha(0x5080D0, 240) : WithAlpha(0x182848, 200));
    c.DrawTextCentred(640, y + 12, labels[i], 30, Rgb(lit ? 0xFFFFFF : 0xC8D0F0));
  }
  return c;
}

const std::vector<const char*> kTitleItems = {"はじめから", "つづきから", "なまえ", "おまけ"};
const std::vector<const char*> kExtrasItems = {"おまけ", "選択の木", "タイトルへ"};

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

// The pond: the park's lawn around still water.
Canvas Pond() {
  Canvas c(kWidth, kHeight);
  c.VerticalGradient(Rgb(0x88C0F0), Rgb(0xE0F4FF));
  c.FillEllipse(640, 880, 1200, 460, Rgb(0x58A048));
  c.FillEllipse(640, 560, 420, 110, Rgb(0x3870B0));
  c.FillEllipse(600, 540, 260, 50, WithAlpha(0xB0D8FF, 140));
  c.FillEllipse(300, 470, 80, 60, Rgb(0x3A8038));
  c.FillEllipse(1000, 460, 110, 80, Rgb(0x2F7030));
  return c;
}

// The hill: a slope against a wide sky with the town far below.
Canvas Hill() {
  Canvas c(kWidth, kHeight);
  c.VerticalGradient(Rgb(0x5090E0), Rgb(0xF0E0C0));
  c.Glow(1050, 140, 240, WithAlpha(0xFFFFE8, 210));
  for (int i = 0; i < 12; ++i) {
    int h = 30 + (i * 53) % 60;
    c.FillRect(i * 110, 560 - h, 90, h, Rgb(0x7888A8));
  }
  c.FillEllipse(300, 900, 1100, 420, Rgb(0x70A850));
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
         TitleMenu(kTitleItems, false).SavePng(folder + "/MAP_TITLE.png") &&
         TitleMenu(kTitleItems, true).SavePng(folder + "/MAP_TITLE_H.png") &&
         TitleMenu(kExtrasItems, false).SavePng(folder + "/MAP_OMAKE.png") &&
         TitleMenu(kExtrasItems, true).SavePng(folder + "/MAP_OMAKE_H.png") &&
         Pond().SavePng(folder + "/BG_POND.png") && Hill().SavePng(folder + "/BG_HILL.png") &&
         Room().SavePng(folder + "/BG_ROOM.png") &&
         ParkBase().SavePng(folder + "/BG_PARK_BASE.png") &&
         ParkTree().SavePng(folder + "/BG_PARK_TREE.png") &&
         Evening().SavePng(folder + "/BG_EVENING.png") &&
         SwirlRule().SavePng(folder + "/RULE_SWIRL.png");
}
