// Emotion symbols of a small title made with the tools: a definition file compiled from its
// source, symbols attached by a character's mark and by MANPU, seen through the executable's
// shots, each compared with a reviewed golden; a symbol that holds the script, a lost device in
// the middle of an animation, and a saved game that brings its symbols back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "e2e_title.h"
#include "test_pictures.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;

uint32_t RoomPixel(int x, int y) {
  return 0xFF000000u | (40 + y / 3) << 16 | (70 + x / 4) << 8 | 120;
}

// A picture of one colour with a white left edge and a dark bottom edge, so that turns and
// mirrors show.
std::vector<uint8_t> Marked(int width, int height, uint32_t rgb, uint32_t alpha) {
  return PictureOf(width, height, [=](int x, int y) {
    if (x < 3) return 0xFFFFFFFFu;
    if (y >= height - 3) return 0xFF202020u;
    return alpha << 24 | rgb;
  });
}

// A drop: a disc whose edge fades out.
std::vector<uint8_t> Drop(int size, uint32_t rgb) {
  return PictureOf(size, size, [=](int x, int y) {
    const int dx = 2 * x + 1 - size, dy = 2 * y + 1 - size;
    const int d2 = dx * dx + dy * dy, r2 = size * size;
    const uint32_t alpha = d2 >= r2 ? 0 : d2 >= r2 * 2 / 3 ? 128 : 255;
    return alpha << 24 | rgb;
  });
}

const char* const kObjects =
    "#RULE_ETC\n"
    ":SWEAT\n"
    "TYPE:TOP\n"
    "GRA_C:SWEAT,2\n"
    "T10\n"
    "X22,Y12\n"
    "[0,P1,P2,]\n"
    ":BEHIND\n"
    "TYPE:TOP,BACK\n"
    "GRA:STAR\n"
    "P1,Y30,F160,H\n"
    ":CARD\n"
    "TYPE:TOP\n"
    "GRA:CARD1,CARD2\n"
    "P1,Y40,RY96,F200,H\n"
    ":SUB\n"
    "TYPE:TOP\n"
    "GRA_S:SHEET,4,1\n"
    "P1,Y70\n"
    "#0,2,-34,0,,1500,32\n"
    "#1,3,34,0,128\n"
    "H\n"
    ":CORNERS\n"
    "TYPE:ABS,ABS2\n"
    "GRA:STAR\n"
    "#0,1,8,8\n"
    "#1,1,288,8,128\n"
    "H\n"
    ":HOLD\n"
    "TYPE:TOP,DEVOTE\n"
    "GRA:STAR\n"
    "P1,Y-16,W30,X12,W30,H\n";

// n frames of script time: symbols do not run while a SLEEP counts.
std::string Frames(int n) {
  std::string lines;
  for (int i = 0; i < n; ++i) lines += "@VSYNC\n";
  return lines;
}

// Three characters; position 0 carries SWEAT by its mark, 1 and 2 get symbols by MANPU. After two
// seconds HOLD replaces SWEAT and holds the background change after it until it halts.
const std::string kStart =
    "!S1=1\n"
    "@SET_SPR X,60,160,260\n"
    "@SET_SPR Y,0,0,0\n"
    "@BG ROOM,0\n"
    "@SPR GIRL@SWEAT,BOY,KID,0\n"
    "@MANPU BEHIND,1\n"
    "@MANPU CARD,2\n" +
    Frames(60) +
    "@MANPU SUB,1\n"
    "@OBJECT CORNERS,2\n" +
    Frames(60) +
    "@MANPU HOLD,0\n"
    "@BG ROOM2,0\n"
    "@SLEEP 3000\n";

class SymbolTitle {
 public:
  SymbolTitle() {
    title_.WriteConfig(E2eTitle::DefaultFields() +
                       "screen_size_preset = 4\nscreen_width = 320\nscreen_height = 240\n"
                       "save_thumbnail = 40, 30, 0, 0\n"
                       "save_columns = 1\nsave_rows = 10\nquick_save_page = 2\n");
    title_.AddPicture("ROOM", kWidth, kHeight, PictureOf(kWidth, kHeight, RoomPixel));
    title_.AddFlatPicture("ROOM2", kWidth, kHeight, 0x304030);
    title_.AddPicture("GIRL", 60, 120, SpriteLikePicture(60, 120, 1));
    title_.AddPicture("BOY", 60, 120, SpriteLikePicture(60, 120, 2));
    title_.AddPicture("KID", 60, 120, SpriteLikePicture(60, 120, 3));
    title_.AddPicture("SWEAT1", 14, 14, Drop(14, 0x60C0FF));
    title_.AddPicture("SWEAT2", 14, 14, Drop(14, 0x3070FF));
    title_.AddPicture("STAR", 24, 24, Marked(24, 24, 0xF0D040, 255));
    title_.AddPicture("CARD1", 40, 30, Marked(40, 30, 0xE04040, 255));
    title_.AddPicture("CARD2", 40, 30, Marked(40, 30, 0x40C040, 255));
    title_.AddPicture(
        "SHEET", 64, 16, PictureOf(64, 16, [](int x, int y) {
          const uint32_t cell[] = {0xFF8040C0u, 0xFFC08040u, 0xFF40C080u, 0xFFC0C0C0u};
          return x % 16 < 2 || y < 2 ? 0xFFFFFFFFu : cell[x / 16];
        }));
    title_.PackPictures();
    title_.AddSource("_object", kObjects);
    title_.AddSource("_start", kStart);
    title_.PackScripts();
  }
  E2eTitle* operator->() { return &title_; }

 private:
  E2eTitle title_;
};

ProcessRun PlayWithShots(SymbolTitle& title, int frames, const std::vector<std::string>& shots,
                         const std::vector<std::string>& more = {}) {
  std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames)};
  args.insert(args.end(), more.begin(), more.end());
  // "frame:name" writes name.png after that frame.
  for (const std::string& shot : shots) args.insert(args.end(), {"--shot", shot + ".png"});
  return title->Play(args);
}

TEST(EmotionSymbolsPlay, SymbolsDrawInBothLayersTurnedWithSubSpritesAndAlpha) {
  SymbolTitle title;
  ProcessRun run = PlayWithShots(title, 220, {"30:layers", "90:subs", "150:held", "215:released"});
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char* shot : {"layers", "subs", "held"}) {
    EXPECT_EQ(title->CompareShot(std::string(shot) + ".png", std::string("manpu_") + shot), "");
  }
  // The held line changes the background only once the symbol has halted.
  EXPECT_EQ(ShotPixel(title->Shot("held.png"), 5, 5), RoomPixel(5, 5) & 0xFFFFFF);
  EXPECT_EQ(ShotPixel(title->Shot("released.png"), 5, 5), 0x304030u);
  EXPECT_EQ(title->LogLines("_LOG_ERR.TXT"), std::vector<std::string>{});
}

TEST(EmotionSymbolsPlay, ALostDeviceMidAnimationLeavesTheSymbolsAsTheyWere) {
  SymbolTitle title;
  const std::vector<std::string> shots = {"50:steady50", "62:steady62"};
  ASSERT_EQ(PlayWithShots(title, 70, shots).status, 0);
  ProcessRun lost = PlayWithShots(title, 70, {"50:lost50", "62:lost62"},
                                  {"--headless-setting", "fail=device-reset@45"});
  ASSERT_EQ(lost.status, 0) << lost.output;
  EXPECT_EQ(Differences(title->Shot("lost50.png"), title->Shot("steady50.png")), 0);
  EXPECT_EQ(Differences(title->Shot("lost62.png"), title->Shot("steady62.png")), 0);
  EXPECT_NE(Differences(title->Shot("steady50.png"), title->Shot("steady62.png")), 0)
      << "the sweat drop changes its frame between the shots";
}

TEST(EmotionSymbolsPlay, ALoadedGameBringsItsSymbolsBack) {
  SymbolTitle title;
  title->WriteInput("100 key S\n");
  ASSERT_EQ(PlayWithShots(title, 110, {"105:saved"}, {"--input", "input.txt"}).status, 0);
  title->WriteInput("20 key L\n");
  ProcessRun second = PlayWithShots(title, 75, {"70:loaded"}, {"--input", "input.txt"});
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(title->CompareShot("loaded.png", "manpu_loaded"), "");
  // The corner stars of CORNERS stand at their own points.
  const DecodedImage loaded = title->Shot("loaded.png");
  const DecodedImage saved = title->Shot("saved.png");
  for (auto [x, y] : {std::pair{20, 20}, {300, 20}}) {
    EXPECT_EQ(ShotPixel(loaded, x, y), ShotPixel(saved, x, y)) << x << ", " << y;
    EXPECT_NE(ShotPixel(loaded, x, y), RoomPixel(x, y) & 0xFFFFFF) << x << ", " << y;
  }
}

}  // namespace
