// The staff roll's second background at 1280 × 720: the night after the evening, a moon and stars
// over the town's roofs, dark enough under the middle for the white credits.
#include <cmath>
#include <string>

#include "canvas.h"
#include "pictures.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

Canvas Night() {
  Canvas c(kWidth, kHeight);
  c.VerticalGradient(Rgb(0x060A20), Rgb(0x1A2450));
  for (int i = 0; i < 90; ++i) {
    const double x = std::fmod(i * 283.0 + 41, kWidth);
    const double y = std::fmod(i * 137.0, kHeight * 0.7);
    const double r = 1.0 + (i % 3) * 0.6;
    c.FillEllipse(x, y, r, r, WithAlpha(0xFFFFFF, static_cast<uint8_t>(120 + (i % 4) * 40)));
  }
  c.Glow(1050, 130, 160, WithAlpha(0xFFF4C0, 90));
  c.FillEllipse(1050, 130, 54, 54, Rgb(0xFFF4D0));
  c.FillEllipse(1072, 116, 48, 48, Rgb(0x0A1028));
  const int roofs[][3] = {{0, 560, 180},   {170, 600, 150}, {310, 540, 200}, {500, 590, 160},
                          {650, 620, 220}, {860, 570, 170}, {1020, 600, 260}};
  for (const auto& roof : roofs) {
    c.FillRect(roof[0], roof[1], roof[2], kHeight - roof[1], Rgb(0x080A14));
    c.FillTriangle(roof[0] - 10, roof[1], roof[0] + roof[2] / 2.0, roof[1] - 40,
                   roof[0] + roof[2] + 10, roof[1], Rgb(0x080A14));
  }
  for (int i = 0; i < 14; ++i) {
    const int x = 40 + (i * 89) % 1200;
    const int y = 610 + (i * 37) % 80;
    c.FillRect(x, y, 14, 18, Rgb(0xE8C060));
  }
  return c;
}

}  // namespace

bool MakeRollParts(const std::string& folder) {
  return Night().SavePng(folder + "/ROLL_NIGHT.png");
}
