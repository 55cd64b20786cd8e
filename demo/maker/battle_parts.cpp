// The hill battle's pictures at 1280 × 720 (places as demo/scripts/mapctrl.S gives them): the
// crow, the masks that split the screen between the two sides, the frame, the charge and damage
// frames, the HP bars and gauge, the bullets, the guard, attack and finisher buttons in their four
// looks, every effect's frames and the win and lose symbols of "_object".
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "canvas.h"
#include "pictures.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

Canvas Crow() {
  Canvas c(300, 500);
  const Colour feathers = Rgb(0x202028);
  c.FillEllipse(150, 300, 110, 150, feathers);
  c.FillEllipse(150, 140, 70, 70, feathers);
  c.FillTriangle(200, 130, 280, 150, 200, 165, Rgb(0xE0A020));
  c.FillEllipse(175, 125, 9, 9, Rgb(0xFFFFFF));
  c.FillTriangle(40, 250, 150, 220, 70, 420, Rgb(0x303040));
  c.FillTriangle(120, 440, 110, 490, 135, 445, Rgb(0xE0A020));
  c.FillTriangle(170, 440, 165, 490, 190, 445, Rgb(0xE0A020));
  return c;
}

// Blue where the side shows, transparent elsewhere.
Canvas HalfMask(bool left) {
  Canvas c(kWidth, kHeight);
  c.FillRect(left ? 0 : kWidth / 2, 0, kWidth / 2, kHeight, Rgb(0x0000FF));
  return c;
}

Canvas ChargeFrame() {
  Canvas c(kWidth, kHeight);
  const Colour glow = WithAlpha(0xFF9020, 200);
  c.FillRect(0, 0, kWidth, 8, glow);
  c.FillRect(0, kHeight - 8, kWidth, 8, glow);
  c.FillRect(0, 0, 8, kHeight, glow);
  c.FillRect(kWidth - 8, 0, 8, kHeight, glow);
  return c;
}

Canvas Bar(int width, int height, Colour colour) {
  Canvas c(width, height);
  c.FillRoundRect(0, 0, width, height, 6, colour);
  return c;
}

Canvas Bullet(Colour colour) {
  Canvas c(64, 64);
  c.Glow(32, 32, 32, WithAlpha(colour, 200));
  c.FillEllipse(32, 32, 14, 14, Rgb(0xFFFFFF));
  return c;
}

// A, B, C, D: ready, under the pointer, pressed, not usable.
Canvas BattleButton(const char* label, char state) {
  const Colour fill = state == 'A'   ? Rgb(0x305090)
                      : state == 'B' ? Rgb(0x4878C8)
                      : state == 'C' ? Rgb(0xF0A020)
                                     : Rgb(0x505058);
  Canvas c(100, 60);
  c.FillRoundRect(0, 0, 100, 60, 10, Rgb(0xA0C0FF));
  c.FillRoundRect(3, 3, 94, 54, 8, fill);
  c.DrawTextCentred(50, 16, label, 24, Rgb(0xFFFFFF));
  return c;
}

Canvas Spark() {
  Canvas c(80, 80);
  c.Glow(40, 40, 40, WithAlpha(0xFFF0A0, 230));
  return c;
}

// The frame over the field: the bands behind the HP bars (at y 24) and the name plates (at y 61),
// and the charge gauge's slot along the left edge (x 19, y 215 to 626).
Canvas BattleFrame() {
  Canvas c(kWidth, kHeight);
  const Colour band = WithAlpha(0x101828, 200);
  c.FillRoundRect(28, 16, 377, 42, 10, band);
  c.FillRoundRect(619, 16, 377, 42, 10, band);
  c.FillRoundRect(13, 207, 44, 427, 10, band);
  return c;
}

// A side's flash when it is hit: red along the picture's outer edge.
Canvas DamageFrame(int width, bool left) {
  Canvas c(width, kHeight);
  c.Glow(left ? 0 : width, kHeight / 2.0, kHeight * 0.6, WithAlpha(0xFF2020, 170));
  return c;
}

// An elliptic band about (cx, cy): radii rx and ry, `thickness` pixels wide.
void Outline(Canvas& c, double cx, double cy, double rx, double ry, double thickness,
             Colour colour) {
  for (int y = 0; y < c.Height(); ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      const double d = std::hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry);
      const double off = std::abs(d - 1) * std::min(rx, ry) / (thickness / 2);
      if (off < 1) c.Blend(x, y, colour, 1 - off);
    }
  }
}

// Frame `i` of `count` of a ring that grows and fades in a picture `size` across.
Canvas Ring(int size, int i, int count, Colour colour) {
  Canvas c(size, size);
  const double radius = size / 2.0 * (0.3 + 0.65 * i / count);
  const auto alpha = static_cast<uint8_t>(230 - 200 * i / count);
  Outline(c, size / 2.0, size / 2.0, radius, radius, size / 10.0, WithAlpha(colour, alpha));
  return c;
}

// Frame `i` of `count` of a glow that fades in a picture `size` across.
Canvas Fading(int size, int i, int count, Colour colour) {
  Canvas c(size, size);
  c.Glow(size / 2.0, size / 2.0, size / 2.0,
         WithAlpha(colour, static_cast<uint8_t>(240 * (count - i) / count)));
  return c;
}

// The band blocker's sweep: a bar of light across the field, 300 pixels high.
Canvas Band(int i, int count) {
  Canvas c(1000, 300);
  const auto alpha = static_cast<uint8_t>(200 - 160 * i / count);
  c.FillRoundRect(0, 130, 1000, 40, 20, WithAlpha(0xA0E0FF, alpha));
  return c;
}

// The guard: a shield of light before the player, pulsing over four frames.
Canvas Guard(int i) {
  Canvas c(200, 400);
  const auto alpha = static_cast<uint8_t>(140 + 30 * i);
  Outline(c, 100, 200, 60 + 8 * i, 180, 24, WithAlpha(0x80C0FF, alpha));
  return c;
}

// Saves `count` frames made by `frame(i, count)` as PREFIX01.png, PREFIX02.png, ...
template <typename Make>
bool SaveFrames(const std::string& folder, const char* prefix, int count, Make frame) {
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "%s%02d.png", prefix, i + 1);
    if (!frame(i, count).SavePng(folder + "/" + name)) return false;
  }
  return true;
}

bool SaveEffects(const std::string& folder) {
  auto blocker = [](int i, int count) { return i == 0 ? Spark() : Fading(80, i, count, 0xFFF0A0); };
  auto burst = [](int i, int count) { return Ring(192, i, count, 0xFFD060); };
  auto hit = [](int i, int count) { return Ring(192, i, count, 0xFF4020); };
  auto coming = [](Colour colour) {
    return [colour](int i, int count) { return Fading(64, count - 1 - i, count, colour); };
  };
  auto erased = [](int i, int count) { return Ring(64, i, count, 0xFFFFFF); };
  for (int i = 0; i < 4; ++i) {
    if (!Guard(i).SavePng(folder + "/defence" + std::to_string(i + 1) + ".png")) return false;
  }
  return SaveFrames(folder, "ef_201_", 15, blocker) && SaveFrames(folder, "ef_206_", 15, Band) &&
         SaveFrames(folder, "ef_207_", 16, burst) && SaveFrames(folder, "ef_211_", 8, hit) &&
         SaveFrames(folder, "ef_250_", 6, coming(0x80A0FF)) &&
         SaveFrames(folder, "ef_251_", 6, coming(0xFF8040)) &&
         SaveFrames(folder, "ef_260_", 8, erased);
}

Canvas Symbol(const char* text, Colour colour) {
  Canvas c(320, 120);
  c.FillRoundRect(0, 0, 320, 120, 24, WithAlpha(colour, 230));
  c.DrawTextCentred(160, 30, text, 56, Rgb(0xFFFFFF));
  return c;
}

bool SaveButtons(const std::string& folder, const std::string& name, const char* label) {
  for (char state : {'A', 'B', 'C', 'D'}) {
    if (!BattleButton(label, state).SavePng(folder + "/" + name + state + ".png")) return false;
  }
  return true;
}

}  // namespace

bool MakeBattleParts(const std::string& folder) {
  return Crow().SavePng(folder + "/CH_CROW.png") &&
         HalfMask(true).SavePng(folder + "/bt_mask_l.png") &&
         HalfMask(false).SavePng(folder + "/bt_mask_r.png") &&
         ChargeFrame().SavePng(folder + "/btl_frame_chg.png") &&
         Bar(357, 26, Rgb(0x40D060)).SavePng(folder + "/bt_hp_l.png") &&
         Bar(357, 26, Rgb(0xE04060)).SavePng(folder + "/bt_hp_r.png") &&
         Bar(32, 411, Rgb(0x40C0E0)).SavePng(folder + "/bt_chargegauge.png") &&
         Bullet(0x80A0FF).SavePng(folder + "/BULLET1.png") &&
         Bullet(0xFF8040).SavePng(folder + "/BULLET2.png") &&
         SaveButtons(folder, "BTN_GD", "守る") && SaveButtons(folder, "BTN1", "えい") &&
         SaveButtons(folder, "BTN_SP", "必殺") && SaveEffects(folder) &&
         BattleFrame().SavePng(folder + "/btl_frame.png") &&
         DamageFrame(640, true).SavePng(folder + "/btl_frame_dmg_l.png") &&
         DamageFrame(512, false).SavePng(folder + "/btl_frame_dmg_r.png") &&
         Symbol("勝ち！", 0x30A050).SavePng(folder + "/SYM_WIN.png") &&
         Symbol("負け…", 0x803040).SavePng(folder + "/SYM_LOSE.png");
}
