// The hill battle's pictures at 1280 × 720 (places as demo/scripts/mapctrl.S gives them): the
// crow, the masks that split the screen between the two sides, the charge frame, the HP bars
// and gauge, the bullets, the guard, attack and finisher buttons in their four looks, the hit
// effect and the win and lose symbols of "_object".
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
         SaveButtons(folder, "BTN_SP", "必殺") && Spark().SavePng(folder + "/ef_201_01.png") &&
         Symbol("勝ち！", 0x30A050).SavePng(folder + "/SYM_WIN.png") &&
         Symbol("負け…", 0x803040).SavePng(folder + "/SYM_LOSE.png");
}
