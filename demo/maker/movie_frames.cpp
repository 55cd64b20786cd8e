// Frames that demo/build.sh encodes with ffmpeg: the crow flying off over the hill (the movie
// background after the battle is won, 2 s at 25 frames a second) and the crow carrying the
// lunch away (the JPEG frame animation after it is lost, 12 frames at 30 a second); and the tall
// sky the picture scroll runs over.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "canvas.h"
#include "pictures.h"

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 360;

Canvas Sky(int width, int height) {
  Canvas c(width, height);
  c.VerticalGradient(Rgb(0x3070D0), Rgb(0xC0E0F0));
  c.Glow(width * 0.8, height * 0.2, height * 0.4, WithAlpha(0xFFFFE0, 200));
  return c;
}

void Hill(Canvas& c) {
  c.FillEllipse(kFrameWidth * 0.4, kFrameHeight * 1.3, kFrameWidth * 0.8, kFrameHeight * 0.6,
                Rgb(0x60A050));
}

// A crow seen from below, its wings up or down, its size as given.
void FlyingCrow(Canvas& c, double x, double y, double size, bool wings_up) {
  const Colour black = Rgb(0x202028);
  c.FillEllipse(x, y, size, size * 0.45, black);
  const double tip = wings_up ? -size * 1.2 : size * 0.6;
  c.FillTriangle(x - size * 0.3, y, x + size * 0.3, y, x - size * 1.6, y + tip, black);
  c.FillTriangle(x - size * 0.3, y, x + size * 0.3, y, x + size * 1.6, y + tip, black);
  c.FillTriangle(x + size, y - 4, x + size * 1.4, y, x + size, y + 4, Rgb(0xE0A020));
}

bool SaveFrame(const Canvas& c, const std::string& folder, const char* format, int number) {
  char name[32];
  std::snprintf(name, sizeof name, format, number);
  return c.SavePng(folder + "/" + name);
}

bool CrowFlyingOff(const std::string& folder) {
  constexpr int kFrames = 50;
  for (int f = 0; f < kFrames; ++f) {
    const double t = f / double(kFrames - 1);
    Canvas c = Sky(kFrameWidth, kFrameHeight);
    Hill(c);
    FlyingCrow(c, 160 + 420 * t, 220 - 170 * t, 40 - 28 * t, f / 3 % 2 == 0);
    if (!SaveFrame(c, folder, "CROWFLY_%03d.png", f + 1)) return false;
  }
  return true;
}

bool CrowTakingTheLunch(const std::string& folder) {
  constexpr int kFrames = 12;
  for (int f = 0; f < kFrames; ++f) {
    const double t = f / double(kFrames - 1);
    Canvas c = Sky(kFrameWidth, kFrameHeight);
    Hill(c);
    const double x = 300 + 260 * t, y = 200 - 150 * t;
    FlyingCrow(c, x, y, 36, f % 2 == 0);
    c.FillRoundRect(x - 14, y + 14, 28, 20, 4, Rgb(0xD04040));
    if (!SaveFrame(c, folder, "LUNCH_%02d.png", f + 1)) return false;
  }
  return true;
}

// The sky above the hill, twice the screen's height: the scroll looks up it from its bottom.
Canvas TallSky() {
  Canvas c = Sky(1280, 1440);
  for (int i = 0; i < 12; ++i) {
    const double x = std::fmod(i * 389.0, 1280), y = 80 + i * 105;
    c.FillEllipse(x, y, 90, 26, WithAlpha(0xFFFFFF, 200));
    c.FillEllipse(x + 50, y - 14, 60, 24, WithAlpha(0xFFFFFF, 200));
  }
  c.FillEllipse(640, 1440 + 200, 900, 360, Rgb(0x60A050));
  return c;
}

}  // namespace

bool MakeMovieFrames(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder + "/frames", error);
  return !error && CrowFlyingOff(folder + "/frames") && CrowTakingTheLunch(folder + "/frames") &&
         TallSky().SavePng(folder + "/BG_SKY_TALL.png");
}
