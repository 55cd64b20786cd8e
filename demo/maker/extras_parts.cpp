// The extras pages' pictures at 1280 × 720, at the places demo/scripts/_view.S gives: each page
// at rest and lit (the engine cuts the lit look of a hovered tab, button or entry from it), the
// plates over locked and partly seen pictures, the percentage's digits, and the character
// viewer's panel, selectors, buttons and text window.
#include <string>

#include "canvas.h"
#include "framed.h"
#include "pictures.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr Colour kEdge = WithAlpha(0xA0C0FF, 230);
constexpr Colour kText = Rgb(0xFFFFFF);
constexpr Colour kDimText = Rgb(0xC8D0F0);

// The four views' tabs along the top, and the way back, as "_view" places them.
constexpr int kTabX = 560, kTabY = 24, kTabStep = 172, kTabW = 160, kTabH = 44;
constexpr int kExitX = 1096, kExitY = 640;
// Gallery and replay entries: 320 × 180 in two rows of two.
constexpr int kEntryX[] = {200, 760, 200, 760};
constexpr int kEntryY[] = {110, 110, 380, 380};
constexpr int kThumbW = 320, kThumbH = 180;

Colour Fill(bool lit) {
  return lit ? WithAlpha(0x4878C8, 245) : WithAlpha(0x203050, 235);
}

Canvas LabelledButton(int width, int height, const char* label, int size, bool lit) {
  Canvas c = Framed(width, height, Fill(lit));
  c.DrawTextCentred(width / 2, (height - size) / 2 - 2, label, size, lit ? kText : kDimText);
  return c;
}

// What every page shares: the night-blue field, the heading, the view tabs and the way back.
Canvas Page(const char* heading, bool lit) {
  Canvas c(kWidth, kHeight);
  c.VerticalGradient(Rgb(0x101848), Rgb(0x3A2A60));
  c.Glow(200, 60, 420, WithAlpha(0xFFD9A0, 60));
  c.DrawText(60, 22, heading, 40, kText);
  c.FillRect(60, 80, 420, 2, kEdge);
  const char* tabs[] = {"ギャラリー", "回想", "音楽", "人物"};
  for (int i = 0; i < 4; ++i) {
    c.Lay(LabelledButton(kTabW, kTabH, tabs[i], 22, lit), kTabX + kTabStep * i, kTabY);
  }
  c.Lay(LabelledButton(140, 50, "もどる", 24, lit), kExitX, kExitY);
  return c;
}

// A page of four framed entries with their titles below; the seen count's label at the bottom.
// The engine lays the thumbnails into the frames, grey at rest and in colour lit.
Canvas EntryPage(const char* heading, const char* const titles[4], const char* seen, bool lit) {
  Canvas c = Page(heading, lit);
  for (int i = 0; i < 4; ++i) {
    c.FillRoundRect(kEntryX[i] - 6, kEntryY[i] - 6, kThumbW + 12, kThumbH + 12, 8, kEdge);
    c.FillRect(kEntryX[i], kEntryY[i], kThumbW, kThumbH, Rgb(0x0C1020));
    c.DrawText(kEntryX[i], kEntryY[i] + kThumbH + 12, titles[i], 22, kDimText);
  }
  c.DrawText(186 - c.TextWidth(seen, 26), 648, seen, 26, kText);
  c.DrawText(290, 648, "%", 26, kText);
  return c;
}

const char* const kGalleryTitles[] = {"公園の猫", "池のほとり", "丘のお弁当", "帰り道"};
const char* const kReplayTitles[] = {"池のほとりで", "お弁当を守った", "お弁当をとられた",
                                     "また明日"};

// Over a locked entry: the frame darkened and a lock.
Canvas LockPlate() {
  Canvas c(kThumbW, kThumbH, WithAlpha(0x080C18, 235));
  const Colour metal = Rgb(0x8890B0);
  c.FillEllipse(160, 70, 34, 38, metal);
  c.FillEllipse(160, 70, 22, 26, WithAlpha(0x080C18, 255));
  c.FillRoundRect(116, 80, 88, 66, 10, metal);
  c.FillEllipse(160, 106, 8, 8, Rgb(0x202840));
  c.FillRect(157, 108, 6, 20, Rgb(0x202840));
  return c;
}

// Over a partly seen entry: a ribbon in its corner.
Canvas PartPlate() {
  Canvas c(kThumbW, kThumbH);
  c.FillRoundRect(210, 8, 102, 30, 8, WithAlpha(0xD06030, 235));
  c.DrawTextCentred(261, 12, "つづく", 18, kText);
  return c;
}

// Ten digits stacked, 28 × 40 each.
Canvas Digits() {
  Canvas c(28, 400);
  for (int d = 0; d < 10; ++d) {
    c.DrawTextCentred(14, d * 40 + 4, std::string(1, char('0' + d)), 30, Rgb(0xF0D060));
  }
  return c;
}

// The music room: the title's two tracks as rows, the player's buttons below.
constexpr int kTrackX = 240, kTrackY[] = {150, 250}, kTrackW = 800, kTrackH = 80;
constexpr int kButtonsX = 240, kButtonsY = 560, kButtonStep = 140, kButtonW = 120, kButtonH = 60;

void PlayerIcon(Canvas& c, int kind, double x, double y, Colour colour) {
  switch (kind) {
    case 0:  // previous
      c.FillTriangle(x + 8, y, x + 24, y - 12, x + 24, y + 12, colour);
      c.FillTriangle(x - 8, y, x + 8, y - 12, x + 8, y + 12, colour);
      break;
    case 1:  // play
      c.FillTriangle(x - 10, y - 14, x - 10, y + 14, x + 16, y, colour);
      break;
    case 2:  // pause
      c.FillRect(int(x) - 11, int(y) - 13, 8, 26, colour);
      c.FillRect(int(x) + 3, int(y) - 13, 8, 26, colour);
      break;
    case 3:  // stop
      c.FillRect(int(x) - 12, int(y) - 12, 24, 24, colour);
      break;
    default:  // next
      c.FillTriangle(x - 8, y, x - 24, y - 12, x - 24, y + 12, colour);
      c.FillTriangle(x + 8, y, x - 8, y - 12, x - 8, y + 12, colour);
  }
}

Canvas MusicRoom(bool lit) {
  Canvas c = Page("音楽室", lit);
  const char* tracks[] = {"1　朝の部屋　（アルペジオ　イ長調）",
                          "2　公園へ　（アルペジオ　ニ長調）"};
  for (int i = 0; i < 2; ++i) {
    c.Lay(Framed(kTrackW, kTrackH, Fill(lit)), kTrackX, kTrackY[i]);
    c.DrawText(kTrackX + 30, kTrackY[i] + 24, tracks[i], 28, lit ? kText : kDimText);
  }
  c.DrawText(kTrackX, 420, "曲をえらぶと、はじめから流れます。", 22, kDimText);
  for (int k = 0; k < 5; ++k) {
    int x = kButtonsX + kButtonStep * k;
    c.Lay(Framed(kButtonW, kButtonH, Fill(lit)), x, kButtonsY);
    PlayerIcon(c, k, x + kButtonW / 2.0, kButtonsY + kButtonH / 2.0,
               lit ? Rgb(0xF0D060) : kDimText);
  }
  return c;
}

// The character viewer: a panel at the right with four selectors (character, clothes, face,
// background), the three standing-position buttons, the text-window switch and hide and back.
Canvas Arrow(bool right, bool lit) {
  Canvas c(46, 46);
  c.FillEllipse(23, 23, 21, 21, lit ? Rgb(0xF0D060) : WithAlpha(0x4060A0, 240));
  if (right) {
    c.FillTriangle(17, 12, 17, 34, 34, 23, kText);
  } else {
    c.FillTriangle(29, 12, 29, 34, 12, 23, kText);
  }
  return c;
}

bool MakeCharacterViewerParts(const std::string& folder) {
  Canvas panel = Framed(340, 414, WithAlpha(0x101830, 215));
  const std::string at = folder + "/charview_";
  auto both = [&](const char* name, const char* label, int w, int h, int size) {
    return LabelledButton(w, h, label, size, false).SavePng(at + name + ".png") &&
           LabelledButton(w, h, label, size, true).SavePng(at + name + "_on.png");
  };
  return panel.SavePng(at + "panel.png") &&
         Framed(190, 46, WithAlpha(0x203050, 235)).SavePng(at + "item.png") &&
         Framed(190, 46, WithAlpha(0x4878C8, 245)).SavePng(at + "item_on.png") &&
         Arrow(false, false).SavePng(at + "left.png") &&
         Arrow(false, true).SavePng(at + "left_on.png") &&
         Arrow(true, false).SavePng(at + "right.png") &&
         Arrow(true, true).SavePng(at + "right_on.png") && both("ax_l", "左", 90, 44, 22) &&
         both("ax_c", "中", 90, 44, 22) && both("ax_r", "右", 90, 44, 22) &&
         both("hide", "かくす", 140, 40, 20) && both("back", "もどる", 140, 40, 20) &&
         LabelledButton(290, 38, "セリフ", 20, false).SavePng(at + "text.png") &&
         LabelledButton(290, 38, "セリフを消す", 20, true).SavePng(at + "text_on.png") &&
         Framed(290, 38, WithAlpha(0x6890D8, 245)).SavePng(at + "text_onm.png") &&
         Framed(1200, 200, WithAlpha(0x182848, 210)).SavePng(at + "TW.png");
}

}  // namespace

bool MakeExtrasParts(const std::string& folder) {
  for (bool lit : {false, true}) {
    const std::string look = lit ? "_H.png" : ".png";
    if (!EntryPage("ギャラリー", kGalleryTitles, "みた絵", lit)
             .SavePng(folder + "/EX_GAL" + look) ||
        !EntryPage("回想", kReplayTitles, "みた場面", lit).SavePng(folder + "/EX_REP" + look) ||
        !MusicRoom(lit).SavePng(folder + "/EX_MUS" + look)) {
      return false;
    }
  }
  return LockPlate().SavePng(folder + "/EX_LOCK.png") &&
         PartPlate().SavePng(folder + "/EX_PART.png") &&
         Digits().SavePng(folder + "/EX_DIGITS.png") && MakeCharacterViewerParts(folder);
}
