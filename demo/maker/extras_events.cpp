// The story's event pictures that the gallery of "_view" collects, each with its variants: the
// cat in the park asleep and awake, the pond (and a wider view of it to zoom into), the lunch on
// the hill and the crow taking it, and the way home in the evening (and a tall view up into the
// night sky to pan over); and the 320 × 180 thumbnails the extras pages show them by.
#include <cmath>
#include <string>

#include "canvas.h"
#include "pictures.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kThumbScale = 4;
constexpr Colour kSkin = Rgb(0xF8D8C0);

struct Friend {
  Colour hair;
  Colour clothes;
  bool hat;
};
constexpr Friend kAki{Rgb(0x6A3020), Rgb(0xE07040), false};
constexpr Friend kBen{Rgb(0x202838), Rgb(0x3060B0), false};
constexpr Friend kChi{Rgb(0xB0B0B8), Rgb(0x409060), true};

// A friend seen from behind, standing with the feet at (x, y), `h` pixels tall.
void FriendFromBehind(Canvas& c, double x, double y, double h, const Friend& f) {
  const double head = h * 0.16;
  c.FillRoundRect(x - h * 0.16, y - h * 0.68, h * 0.32, h * 0.68, h * 0.1, f.clothes);
  c.FillEllipse(x, y - h * 0.8, head, head * 1.1, f.hair);
  if (f.hat) {
    c.FillEllipse(x, y - h * 0.88, head * 1.5, head * 0.25, Rgb(0x6040A0));
    c.FillTriangle(x, y - h * 1.12, x - head * 0.9, y - h * 0.88, x + head * 0.9, y - h * 0.88,
                   Rgb(0x6040A0));
  }
}

// A friend's face looking out of the picture's lower edge, centred at x.
void FaceFromBelow(Canvas& c, double x, double y, double r, const Friend& f, bool smile) {
  c.FillEllipse(x, y, r * 1.2, r * 1.25, f.hair);
  c.FillEllipse(x, y + r * 0.15, r, r * 1.05, kSkin);
  c.FillEllipse(x, y - r * 0.6, r * 1.08, r * 0.55, f.hair);
  for (double side : {-0.38, 0.38})
    c.FillEllipse(x + side * r, y + r * 0.2, r * 0.09, r * 0.14, Rgb(0x302020));
  c.FillEllipse(x, y + r * 0.62, r * (smile ? 0.22 : 0.12), r * 0.1, Rgb(0xC04040));
  if (f.hat) {
    c.FillEllipse(x, y - r * 0.75, r * 1.6, r * 0.25, Rgb(0x6040A0));
    c.FillTriangle(x, y - r * 2.2, x - r * 0.9, y - r * 0.75, x + r * 0.9, y - r * 0.75,
                   Rgb(0x6040A0));
  }
}

// The cat on the bench in the sun: curled up asleep, or awake with its head raised and the
// three friends looking on.
Canvas CatOnBench(bool awake) {
  Canvas c(kWidth, kHeight);
  c.VerticalGradient(Rgb(0x8CC8F4), Rgb(0xE4F4FF));
  c.Glow(1080, 90, 420, WithAlpha(0xFFF4C0, 210));
  c.FillEllipse(640, 980, 1300, 520, Rgb(0x5CA44C));
  c.FillRect(150, 360, 980, 46, Rgb(0x9A6A3A));
  c.FillRect(150, 420, 980, 46, Rgb(0x8A5A30));
  c.FillRect(150, 478, 980, 50, Rgb(0x9A6A3A));
  for (double x : {210.0, 1030.0}) c.FillRect(int(x), 528, 40, 170, Rgb(0x6A4020));
  const Colour fur = Rgb(0x404048);
  const Colour eye = Rgb(0xF0E060);
  c.Glow(640, 430, 360, WithAlpha(0xFFF0B0, 90));
  if (awake) {
    c.FillEllipse(680, 430, 230, 82, fur);
    c.FillEllipse(480, 330, 105, 95, fur);
    c.FillTriangle(400, 290, 412, 170, 468, 256, fur);
    c.FillTriangle(560, 290, 548, 170, 492, 256, fur);
    c.FillEllipse(445, 325, 16, 22, eye);
    c.FillEllipse(515, 325, 16, 22, eye);
    c.FillEllipse(445, 325, 5, 16, Rgb(0x101010));
    c.FillEllipse(515, 325, 5, 16, Rgb(0x101010));
    c.FillTriangle(470, 360, 490, 360, 480, 372, Rgb(0xE08080));
    c.FillRoundRect(890, 250, 36, 200, 18, fur);
    FaceFromBelow(c, 250, 700, 90, kAki, true);
    FaceFromBelow(c, 1040, 700, 90, kBen, true);
    FaceFromBelow(c, 1210, 660, 70, kChi, true);
  } else {
    c.FillEllipse(640, 440, 250, 90, fur);
    c.FillEllipse(470, 410, 100, 80, fur);
    c.FillTriangle(395, 380, 400, 290, 455, 350, fur);
    c.FillTriangle(545, 380, 540, 290, 485, 350, fur);
    for (double x : {435.0, 505.0}) c.FillRoundRect(x - 18, 410, 36, 6, 3, Rgb(0x181818));
    c.FillRoundRect(760, 480, 200, 30, 15, fur);
    c.DrawText(560, 250, "z", 44, WithAlpha(0xFFFFFF, 220));
    c.DrawText(600, 190, "Z", 60, WithAlpha(0xFFFFFF, 220));
  }
  return c;
}

// Sparkles on water: small four-pointed stars.
void Sparkle(Canvas& c, double x, double y, double r) {
  const Colour light = WithAlpha(0xFFFFFF, 230);
  c.FillTriangle(x - r, y, x + r, y, x, y - r * 0.25, light);
  c.FillTriangle(x - r, y, x + r, y, x, y + r * 0.25, light);
  c.FillTriangle(x, y - r, x, y + r, x - r * 0.25, y, light);
  c.FillTriangle(x, y - r, x, y + r, x + r * 0.25, y, light);
}

// The friends on the pond's bank, seen from behind, the water sparkling. Drawn in units of the
// picture's width so that the wide view is the same scene larger, with a pair of ducks.
Canvas PondBank(int width, int height, bool ducks) {
  Canvas c(width, height);
  const double u = width / 1280.0;
  c.VerticalGradient(Rgb(0x88C0F0), Rgb(0xE8F6FF));
  c.Glow(300 * u, 100 * u, 300 * u, WithAlpha(0xFFFFE0, 200));
  c.FillEllipse(640 * u, 420 * u, 900 * u, 120 * u, Rgb(0x6AA85A));
  c.FillEllipse(640 * u, 520 * u, 760 * u, 170 * u, Rgb(0x3A74B4));
  c.FillEllipse(600 * u, 480 * u, 500 * u, 60 * u, WithAlpha(0xB8DCFF, 150));
  for (int i = 0; i < 14; ++i) {
    Sparkle(c, (200 + i * 67 % 880) * u, (440 + i * 37 % 140) * u, (8 + i % 3 * 5) * u);
  }
  if (ducks) {
    for (double x : {860.0, 930.0}) {
      c.FillEllipse(x * u, 500 * u, 30 * u, 14 * u, Rgb(0xF8F8F0));
      c.FillEllipse((x + 22) * u, 482 * u, 12 * u, 12 * u, Rgb(0x40A060));
      c.FillTriangle((x + 32) * u, 480 * u, (x + 46) * u, 484 * u, (x + 32) * u, 488 * u,
                     Rgb(0xF0A020));
    }
  }
  c.FillEllipse(640 * u, 820 * u, 1200 * u, 220 * u, Rgb(0x58A048));
  FriendFromBehind(c, 460 * u, 720 * u, 250 * u, kAki);
  FriendFromBehind(c, 640 * u, 730 * u, 290 * u, kBen);
  FriendFromBehind(c, 820 * u, 720 * u, 240 * u, kChi);
  return c;
}

// The picnic cloth on the hill with the open lunch box; the crow swooping in for a rice ball.
Canvas Lunch(bool crow) {
  Canvas c(kWidth, kHeight);
  c.VerticalGradient(Rgb(0x5898E4), Rgb(0xF4E6C8));
  c.Glow(1100, 110, 260, WithAlpha(0xFFFFE8, 220));
  c.FillEllipse(640, 900, 1200, 560, Rgb(0x74AC54));
  c.FillRect(240, 400, 872, 300, Rgb(0xF8F4EC));
  for (int row = 0; row < 6; ++row) {
    for (int col = 0; col < 10; ++col) {
      if ((row + col) % 2 != 0) continue;
      double x = 240 + col * 80 + row * 12;
      c.FillRect(int(x), 400 + row * 50, 80, 50, Rgb(0xD04848));
    }
  }
  c.FillRoundRect(430, 440, 420, 220, 16, Rgb(0x303030));
  c.FillRoundRect(442, 452, 396, 196, 12, Rgb(0xC04040));
  c.FillRect(638, 452, 6, 196, Rgb(0x303030));
  const int rice_balls = crow ? 1 : 3;
  for (int i = 0; i < rice_balls; ++i) {
    double x = 500 + i * 60;
    c.FillTriangle(x, 490, x - 30, 560, x + 30, 560, Rgb(0xFAFAF4));
    c.FillRect(int(x) - 18, 536, 36, 24, Rgb(0x203020));
  }
  for (int i = 0; i < 3; ++i) c.FillRoundRect(668, 480 + i * 52, 150, 40, 8, Rgb(0xF6D040));
  c.FillEllipse(700, 620, 22, 18, Rgb(0xE05040));
  if (crow) {
    const Colour feathers = Rgb(0x202028);
    c.FillEllipse(760, 250, 120, 70, feathers);
    c.FillTriangle(700, 230, 420, 80, 640, 280, Rgb(0x303040));
    c.FillTriangle(820, 230, 1100, 90, 880, 280, Rgb(0x303040));
    c.FillEllipse(880, 300, 50, 46, feathers);
    c.FillTriangle(910, 310, 980, 350, 905, 340, Rgb(0xE0A020));
    c.FillEllipse(895, 290, 8, 8, Rgb(0xFFFFFF));
    c.FillTriangle(975, 330, 945, 400, 1005, 400, Rgb(0xFAFAF4));
  }
  return c;
}

// The way home at sunset: the street's roofs dark against the glow and the three friends small
// on the road. `sky` more pixels of sky above, darkening into the night with the moon and stars.
Canvas WayHome(int sky) {
  const int height = kHeight + sky;
  Canvas c(kWidth, height);
  if (sky > 0) {
    Canvas night(kWidth, sky);
    night.VerticalGradient(Rgb(0x0C0C30), Rgb(0x402050));
    c.Lay(night, 0, 0);
  }
  Canvas evening(kWidth, kHeight);
  evening.VerticalGradient(sky > 0 ? Rgb(0x402050) : Rgb(0xF08050), Rgb(0xF8A060));
  c.Lay(evening, 0, sky);
  if (sky > 0) {
    for (int i = 0; i < 70; ++i) {
      double x = std::fmod(i * 397.0, kWidth);
      double y = std::fmod(i * 211.0, sky * 0.9);
      c.FillEllipse(x, y, 2 + i % 3, 2 + i % 3, WithAlpha(0xFFFFF0, 150 + i % 4 * 25));
    }
    c.FillEllipse(980, 200, 60, 60, Rgb(0xFFF4C8));
    c.FillEllipse(1004, 186, 54, 54, Rgb(0x0C0C30));
  }
  c.Glow(640, sky + 560, 460, WithAlpha(0xFFC060, 230));
  for (int i = 0; i < 8; ++i) {
    int h = 200 + (i * 97) % 200;
    int x = i * 170 - 30;
    c.FillRect(x, sky + kHeight - h, 150, h, Rgb(0x281830));
    c.FillTriangle(x - 10, sky + kHeight - h, x + 75, sky + kHeight - h - 60, x + 160,
                   sky + kHeight - h, Rgb(0x281830));
    c.FillRect(x + 40, sky + kHeight - h + 50, 24, 30, Rgb(0xF8D070));
  }
  c.FillRect(0, sky + 640, kWidth, 80, Rgb(0x3A2838));
  const Friend shadows[] = {kAki, kBen, kChi};
  for (int i = 0; i < 3; ++i) {
    Friend f = shadows[i];
    f.hair = Rgb(0x1A1020);
    f.clothes = Rgb(0x1A1020);
    FriendFromBehind(c, 540 + i * 100, sky + 690, 150 - (i == 2) * 20, f);
  }
  return c;
}

bool SaveWithThumbnail(const Canvas& picture, const std::string& folder, const std::string& name,
                       const std::string& thumbnail) {
  return picture.SavePng(folder + "/" + name + ".png") &&
         Shrunk(picture, kThumbScale).SavePng(folder + "/" + thumbnail + ".png");
}

}  // namespace

bool MakeEventPictures(const std::string& folder) {
  return SaveWithThumbnail(CatOnBench(false), folder, "EV_CAT_1", "EX_THM_CAT") &&
         CatOnBench(true).SavePng(folder + "/EV_CAT_2.png") &&
         SaveWithThumbnail(PondBank(kWidth, kHeight, false), folder, "EV_POND_1", "EX_THM_POND") &&
         PondBank(1600, 900, true).SavePng(folder + "/EV_POND_2.png") &&
         SaveWithThumbnail(Lunch(false), folder, "EV_LUNCH_1", "EX_THM_LUNCH") &&
         SaveWithThumbnail(Lunch(true), folder, "EV_LUNCH_2", "EX_THM_CROW") &&
         SaveWithThumbnail(WayHome(0), folder, "EV_EVENING_1", "EX_THM_EVENING") &&
         WayHome(kHeight).SavePng(folder + "/EV_EVENING_2.png");
}
