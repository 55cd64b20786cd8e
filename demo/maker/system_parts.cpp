// The message window, its name plate, click-wait icon, quick buttons and the choice buttons.
#include <cmath>
#include <cstdio>
#include <string>

#include "canvas.h"
#include "pictures.h"

namespace {

// The panel and edge colours are shared by the window, the name plate, the quick buttons, the
// choice buttons and the parts; each picture fills the edge colour over its full size and then the
// panel colour inset 2 or 3 pixels, so the edge shows only as a rim.
constexpr Colour kPanel = WithAlpha(0x182848, 200);
constexpr Colour kEdge = WithAlpha(0xA0C0FF, 230);

Canvas Window() {
  Canvas c(1200, 200);
  c.FillRoundRect(0, 0, 1200, 200, 18, kEdge);
  c.FillRoundRect(3, 3, 1194, 194, 16, kPanel);
  return c;
}

Canvas NamePlate() {
  Canvas c(240, 44);
  c.FillRoundRect(0, 0, 240, 44, 12, kEdge);
  c.FillRoundRect(2, 2, 236, 40, 11, WithAlpha(0x304878, 235));
  return c;
}

// Eight frames of a small triangle bobbing, side by side.
Canvas ClickWaitStrip() {
  constexpr int kFrames = 8;
  constexpr int kSize = 32;
  Canvas c(kSize * kFrames, kSize);
  for (int f = 0; f < kFrames; ++f) {
    // The lift follows one sine cycle over the eight frames: frame 2 gives sin(π/2) = 1, so 4
    // pixels; frame 6 gives −4; frames 0 and 4 sit at rest.
    double lift = 4 * std::sin(f * 2 * M_PI / kFrames);
    double x = f * kSize;
    c.FillTriangle(x + 6, 8 + lift, x + 26, 8 + lift, x + 16, 24 + lift, Rgb(0xFFFFFF));
  }
  return c;
}

struct Button {
  int number;
  const char* label;
};

// Picture A at rest, B hovered, C on.
Canvas QuickButton(const char* label, char state) {
  // Any state other than 'A' or 'B' gets the third colour, the one for 'C'.
  Colour fill = state == 'A'   ? WithAlpha(0x203860, 210)
                : state == 'B' ? WithAlpha(0x4070C0, 230)
                               : WithAlpha(0xC08030, 230);
  Canvas c(84, 28);
  c.FillRoundRect(0, 0, 84, 28, 8, kEdge);
  c.FillRoundRect(2, 2, 80, 24, 7, fill);
  c.DrawTextCentred(42, 3, label, 14, Rgb(0xFFFFFF));
  return c;
}

Canvas ChoiceButton(bool hovered) {
  Canvas c(600, 56);
  c.FillRoundRect(0, 0, 600, 56, 14, kEdge);
  c.FillRoundRect(3, 3, 594, 50, 12, hovered ? WithAlpha(0x4878C8, 240) : WithAlpha(0x203050, 220));
  return c;
}

// The 3 × 3 parts frames are built from when a choice picture is missing.
Canvas WindowParts() {
  Canvas c(48, 48);
  c.FillRoundRect(0, 0, 48, 48, 12, kEdge);
  c.FillRoundRect(2, 2, 44, 44, 11, kPanel);
  return c;
}

}  // namespace

bool MakeSystemParts(const std::string& folder) {
  // The numbers are not consecutive and go into the file names as they stand: {4, "オート"} in state
  // 'B' becomes "/SYS_QB04B.png".
  const Button buttons[] = {{1, "スキップ"}, {2, "消す"},    {4, "オート"},
                            {5, "Qセーブ"},  {6, "Qロード"}, {10, "ボイス"}};
  for (const Button& b : buttons) {
    char name[32];
    for (char state : {'A', 'B', 'C'}) {
      std::snprintf(name, sizeof name, "/SYS_QB%02d%c.png", b.number, state);
      // The first failed save ends the run, so the later buttons and the pictures below are not
      // written.
      if (!QuickButton(b.label, state).SavePng(folder + name)) return false;
    }
  }
  // The && chain stops at the first save that fails, so later pictures in the chain are not
  // written.
  return Window().SavePng(folder + "/sys_tw.png") && NamePlate().SavePng(folder + "/sys_np.png") &&
         ClickWaitStrip().SavePng(folder + "/sys_clickw.png") &&
         ChoiceButton(false).SavePng(folder + "/sys_sel.png") &&
         ChoiceButton(true).SavePng(folder + "/sys_sel2.png") &&
         WindowParts().SavePng(folder + "/win_parts.png");
}
