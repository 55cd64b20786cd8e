// The settings screen's pictures at 1280 × 720: its base, which hides the page beneath (labels,
// slider tracks, buttons at rest), its lit look from which the engine cuts each lit or hovered
// control, and the sliders' knob. Every place is the one demo/config.txt and
// demo/scripts/_system.S give.
#include <string>

#include "canvas.h"
#include "pictures.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr Colour kText = Rgb(0xFFFFFF);
constexpr Colour kHeading = Rgb(0xA8C8FF);
constexpr Colour kRim = WithAlpha(0xB0C8F0, 235);
constexpr Colour kRest = WithAlpha(0x23345A, 240);
constexpr Colour kLit = WithAlpha(0xD89038, 250);

struct Place {
  int x, y, w, h;
};

// The volume sets of _system: music, voices and so on, one bar a row with its mute button.
constexpr int kVolumeRowY[] = {160, 230, 300, 370, 440};
constexpr const char* kVolumeLabels[] = {"全体", "音楽", "声", "効果音", "システム"};
constexpr int kBarX = 400, kBarWidth = 400, kBarHeight = 24;
constexpr int kMuteX = 360, kMuteSize = 28;
// The test buttons of the voices' and the effects' rows.
constexpr Place kTests[] = {{820, 300, 48, 28}, {820, 370, 48, 28}};

// The right column's sliders (text speed, auto speed, window opacity) under their labels.
struct Slider {
  Place track;
  const char* label;
};
constexpr Slider kSliders[] = {{{900, 160, 320, kBarHeight}, "文字の速さ"},
                               {{900, 230, 320, kBarHeight}, "オートの速さ"},
                               {{900, 300, 320, kBarHeight}, "窓の濃さ"}};

// A pair of choices under its label: screen mode, read text's colour, the voice after a click.
struct Choice {
  const char* label;
  Place left;
  const char* left_text;
  Place right;
  const char* right_text;
};
constexpr Choice kChoices[] = {
    {"画面", {900, 370, 150, 40}, "ウィンドウ", {1070, 370, 150, 40}, "全画面"},
    {"既読の文", {900, 460, 150, 40}, "そのまま", {1070, 460, 150, 40}, "色を変える"},
    {"クリックで声を", {900, 550, 150, 40}, "止める", {1070, 550, 150, 40}, "続ける"}};

// The bottom row: the font picker, the defaults, put back, keep.
struct Action {
  Place place;
  const char* label;
};
constexpr Action kActions[] = {{{80, 640, 160, 50}, "文字の形"},
                               {{260, 640, 140, 50}, "初期値"},
                               {{920, 640, 140, 50}, "取り消し"},
                               {{1080, 640, 140, 50}, "決定"}};

constexpr Place kSample = {80, 510, 720, 100};

void Button(Canvas& c, const Place& p, const char* label, bool lit) {
  c.FillRoundRect(p.x, p.y, p.w, p.h, p.h / 2.0, kRim);
  c.FillRoundRect(p.x + 2, p.y + 2, p.w - 4, p.h - 4, p.h / 2.0 - 2, lit ? kLit : kRest);
  c.DrawTextCentred(p.x + p.w / 2, p.y + (p.h - 20) / 2, label, 20, kText);
}

// A track across a slider's place; lit, it glows for the slider under the pointer.
void Track(Canvas& c, const Place& p, bool lit) {
  c.FillRoundRect(p.x, p.y + p.h / 2 - 5, p.w, 10, 5, lit ? kLit : WithAlpha(0x6078A8, 220));
}

// A loudspeaker; muted, it is red and crossed out.
void MuteButton(Canvas& c, int x, int y, bool muted) {
  const Colour body = muted ? Rgb(0xE05040) : Rgb(0xC8D8F0);
  c.FillRoundRect(x, y, kMuteSize, kMuteSize, 6, muted ? WithAlpha(0x502020, 240) : kRest);
  c.FillRect(x + 6, y + 11, 5, 6, body);
  c.FillTriangle(x + 9, y + 14, x + 18, y + 5, x + 18, y + 23, body);
  if (muted) {
    c.FillTriangle(x + 3, y + 5, x + 6, y + 3, x + 25, y + 23, kText);
    c.FillTriangle(x + 3, y + 5, x + 22, y + 25, x + 25, y + 23, kText);
  }
}

void TestButton(Canvas& c, const Place& p, bool lit) {
  c.FillRoundRect(p.x, p.y, p.w, p.h, p.h / 2.0, kRim);
  c.FillRoundRect(p.x + 2, p.y + 2, p.w - 4, p.h - 4, p.h / 2.0 - 2, lit ? kLit : kRest);
  c.FillTriangle(p.x + 19, p.y + 7, p.x + 19, p.y + 21, p.x + 31, p.y + 14, kText);
}

// A little scene under the window's sample, so that the window's opacity shows.
void SampleScene(Canvas& c) {
  const Place& p = kSample;
  c.FillRoundRect(p.x - 3, p.y - 3, p.w + 6, p.h + 6, 8, kRim);
  Canvas scene(p.w, p.h);
  scene.VerticalGradient(Rgb(0x80B8E8), Rgb(0xE8D8B0));
  scene.FillEllipse(p.w * 0.7, p.h * 1.3, p.w * 0.45, p.h * 0.8, Rgb(0x58A058));
  scene.FillEllipse(p.w * 0.15, p.h * 0.3, 22, 22, Rgb(0xFFF0A0));
  c.Lay(scene, p.x, p.y);
}

// The window's sample, which the engine draws at the chosen opacity over the little scene.
void SampleWindow(Canvas& c) {
  const Place& p = kSample;
  c.FillRoundRect(p.x, p.y, p.w, p.h, 12, WithAlpha(0xA0C0FF, 255));
  c.FillRoundRect(p.x + 3, p.y + 3, p.w - 6, p.h - 6, 10, Rgb(0x182848));
  c.DrawText(p.x + 40, p.y + 34, "窓の濃さは、このように見えます。", 26, kText);
}

// The screen at rest, opaque: the message window's quick buttons would otherwise show between
// the bottom row's buttons.
Canvas Base() {
  Canvas c(kWidth, kHeight, Rgb(0x0C1428));
  c.DrawText(80, 28, "設定", 40, kText);
  c.DrawText(80, 104, "音量", 26, kHeading);
  for (int k = 0; k < 5; ++k) {
    const int y = kVolumeRowY[k];
    c.DrawText(80, y + 1, kVolumeLabels[k], 22, kText);
    MuteButton(c, kMuteX, y, false);
    Track(c, {kBarX, y, kBarWidth, kBarHeight}, false);
  }
  for (const Place& test : kTests) TestButton(c, test, false);
  for (const Slider& slider : kSliders) {
    c.DrawText(slider.track.x, slider.track.y - 30, slider.label, 22, kHeading);
    Track(c, slider.track, false);
  }
  for (const Choice& choice : kChoices) {
    c.DrawText(choice.left.x, choice.left.y - 30, choice.label, 22, kHeading);
    Button(c, choice.left, choice.left_text, false);
    Button(c, choice.right, choice.right_text, false);
  }
  c.DrawText(kSample.x, kSample.y - 30, "窓の見本", 22, kHeading);
  SampleScene(c);
  for (const Action& action : kActions) Button(c, action.place, action.label, false);
  return c;
}

// Every control lit, on a clear picture: the engine cuts out only the lit ones.
Canvas Lit() {
  Canvas c(kWidth, kHeight);
  for (int y : kVolumeRowY) {
    MuteButton(c, kMuteX, y, true);
    Track(c, {kBarX, y, kBarWidth, kBarHeight}, true);
  }
  for (const Place& test : kTests) TestButton(c, test, true);
  for (const Slider& slider : kSliders) Track(c, slider.track, true);
  for (const Choice& choice : kChoices) {
    Button(c, choice.left, choice.left_text, true);
    Button(c, choice.right, choice.right_text, true);
  }
  for (const Action& action : kActions) Button(c, action.place, action.label, true);
  SampleWindow(c);
  return c;
}

Canvas Knob() {
  Canvas c(14, kBarHeight);
  c.FillRoundRect(0, 0, 14, kBarHeight, 6, kRim);
  c.FillRoundRect(2, 2, 10, kBarHeight - 4, 5, Rgb(0xF0F4FF));
  return c;
}

}  // namespace

bool MakeSettingsParts(const std::string& folder) {
  return Base().SavePng(folder + "/sys_cfg1.png") && Lit().SavePng(folder + "/sys_cfg2.png") &&
         Knob().SavePng(folder + "/sys_cfg3.png");
}
