// The system screens' pictures at 1280 × 720: the confirmation dialog, the save and load screens
// (each a base, its lit look and the slot panels) and the backlog list's parts. Their places are
// the ones demo/config.txt and demo/scripts/_system.S give.
#include <string>

#include "canvas.h"
#include "framed.h"
#include "pictures.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr Colour kText = Rgb(0xFFFFFF);

Canvas LabelledButton(int width, int height, const char* label, bool lit) {
  Canvas c = Framed(width, height, lit ? WithAlpha(0x4878C8, 245) : WithAlpha(0x203050, 235));
  c.DrawTextCentred(width / 2, (height - 22) / 2, label, 22, kText);
  return c;
}

// The save or load screen: a dimmed field over the scene, its heading, the ten page tabs
// (page 9 the auto-saves, page 10 the quick saves) and the buttons, at rest or lit; the engine
// cuts each tab and button from the look it needs.
Canvas SaveScreen(const char* heading, bool lit) {
  Canvas c(kWidth, kHeight, WithAlpha(0x0C1428, 200));
  c.DrawText(80, 28, heading, 40, kText);
  const char* tabs[] = {"1", "2", "3", "4", "5", "6", "7", "8", "A", "Q"};
  for (int page = 0; page < 10; ++page) {
    c.Lay(LabelledButton(56, 40, tabs[page], lit), 80 + 64 * page, 90);
  }
  struct Button {
    int x;
    const char* label;
  };
  const Button buttons[] = {{80, "削除"}, {240, "コピー"}, {400, "移動"}, {1060, "閉じる"}};
  for (const Button& b : buttons) c.Lay(LabelledButton(140, 50, b.label, lit), b.x, 640);
  return c;
}

// The name entry's question, laid over the dialog's panel at its corner: what to type, that only
// full-width letters are taken (a half-width one empties the field), and the field where the
// engine writes the typed name (80 pixels in, 20 above three quarters of the panel's height).
Canvas NameQuestion() {
  Canvas c(560, 220);
  c.DrawTextCentred(280, 26, "あなたの名前は？", 30, kText);
  c.DrawTextCentred(280, 72, "全角の文字で入れてください", 20, Rgb(0xF0D060));
  c.DrawTextCentred(280, 98, "（半角の英数字は使えません）", 20, Rgb(0xF0D060));
  c.FillRoundRect(70, 136, 260, 36, 6, WithAlpha(0xA0B0D0, 220));
  c.FillRoundRect(72, 138, 256, 32, 5, WithAlpha(0x0C1428, 235));
  return c;
}

Canvas Flat(int width, int height, Colour c) {
  return Canvas(width, height, c);
}

// The backlog list: its scroll bar with the knob and arrows, the voice-replay buttons, the
// button that leaves the list and the line between pages.
bool MakeBacklogParts(const std::string& folder) {
  Canvas bar(20, 540);
  bar.FillRoundRect(4, 20, 12, 500, 6, WithAlpha(0x6070A0, 200));
  Canvas knob(20, 20);
  knob.FillEllipse(10, 10, 9, 9, Rgb(0xD0E0FF));
  auto arrow = [](bool up, bool lit) {
    Canvas c(20, 20);
    const Colour fill = lit ? Rgb(0xF0D060) : Rgb(0xA0B0D0);
    if (up) {
      c.FillTriangle(10, 3, 2, 17, 18, 17, fill);
    } else {
      c.FillTriangle(2, 3, 18, 3, 10, 17, fill);
    }
    return c;
  };
  auto voice = [](bool lit) {
    Canvas c(28, 28);
    c.FillEllipse(14, 14, 13, 13, lit ? Rgb(0xF0D060) : Rgb(0x40A060));
    c.FillTriangle(10, 7, 10, 21, 21, 14, kText);
    return c;
  };
  return bar.SavePng(folder + "/sys_bl_bar.png") && knob.SavePng(folder + "/sys_bl_cur.png") &&
         arrow(true, false).SavePng(folder + "/sys_bl_up1.png") &&
         arrow(true, true).SavePng(folder + "/sys_bl_up2.png") &&
         arrow(false, false).SavePng(folder + "/sys_bl_down1.png") &&
         arrow(false, true).SavePng(folder + "/sys_bl_down2.png") &&
         voice(false).SavePng(folder + "/sys_bl_vr1.png") &&
         voice(true).SavePng(folder + "/sys_bl_vr2.png") &&
         LabelledButton(120, 36, "もどる", false).SavePng(folder + "/sys_bl_end1.png") &&
         LabelledButton(120, 36, "もどる", true).SavePng(folder + "/sys_bl_end2.png") &&
         Flat(1000, 2, WithAlpha(0xA0B0D0, 160)).SavePng(folder + "/sys_bl_line.png");
}

}  // namespace

bool MakeSystemScreens(const std::string& folder) {
  return Framed(560, 220, WithAlpha(0x182848, 240)).SavePng(folder + "/sys_panel.png") &&
         LabelledButton(140, 44, "はい", false).SavePng(folder + "/sys_panel_y1.png") &&
         LabelledButton(140, 44, "はい", true).SavePng(folder + "/sys_panel_y2.png") &&
         LabelledButton(140, 44, "いいえ", false).SavePng(folder + "/sys_panel_n1.png") &&
         LabelledButton(140, 44, "いいえ", true).SavePng(folder + "/sys_panel_n2.png") &&
         LabelledButton(140, 44, "OK", false).SavePng(folder + "/sys_panel_o1.png") &&
         LabelledButton(140, 44, "OK", true).SavePng(folder + "/sys_panel_o2.png") &&
         NameQuestion().SavePng(folder + "/SYS_NAME_Q.png") &&
         SaveScreen("セーブ", false).SavePng(folder + "/sys_sv1.png") &&
         SaveScreen("セーブ", true).SavePng(folder + "/sys_sv2.png") &&
         SaveScreen("ロード", false).SavePng(folder + "/sys_ld1.png") &&
         SaveScreen("ロード", true).SavePng(folder + "/sys_ld2.png") &&
         Framed(540, 130, WithAlpha(0x203050, 225)).SavePng(folder + "/sys_sv3.png") &&
         Framed(540, 130, WithAlpha(0x3A5A98, 240)).SavePng(folder + "/sys_sv4.png") &&
         MakeBacklogParts(folder);
}
