// The stage layers of a small title made with the tools, driven by its script commands and seen
// through the executable's shots, each compared with a reviewed golden.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "e2e_title.h"
#include "test_pictures.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;

// A sky over a floor, smooth so the goldens stay small.
uint32_t RoomPixel(int x, int y) {
  if (y < 150) return 0xFF000000u | (60 + y / 3) << 16 | (110 + y / 2) << 8 | 220;
  return 0xFF000000u | (130 + x / 8) << 16 | (90 + (y - 150) / 3) << 8 | 60;
}

// A framed square of a colour at an alpha, with an opaque white rim.
std::vector<uint8_t> Framed(int width, int height, uint32_t rgb, uint32_t alpha) {
  return PictureOf(width, height, [=](int x, int y) {
    bool rim = x == 0 || y == 0 || x == width - 1 || y == height - 1;
    return rim ? 0xFFFFFFFFu : alpha << 24 | rgb;
  });
}

// Pictures under lower-case file names, a composite background whose shelf reaches past the right
// edge, characters of which B_ is a composite of a body and a face, a costume pair for A_ (the
// body word BODY1 or BODY2), and an object.
class StageTitle {
 public:
  StageTitle() {
    title_.WriteConfig(E2eTitle::DefaultFields() +
                       "screen_size_preset = 4\nscreen_width = 320\nscreen_height = 240\n");
    title_.AddPicture("room_base", kWidth, kHeight, PictureOf(kWidth, kHeight, RoomPixel));
    title_.AddPicture("lamp", 24, 24, Framed(24, 24, 0xF0D040, 255));
    title_.AddPicture("shelf", 60, 40, Framed(60, 40, 0x308040, 200));
    title_.AddPicture("a_body1_smile", 60, 120, SpriteLikePicture(60, 120, 1));
    title_.AddPicture("a_body2_smile", 60, 120, SpriteLikePicture(60, 120, 2));
    title_.AddPicture("b_body", 60, 120, SpriteLikePicture(60, 120, 3));
    title_.AddPicture("b_smile", 24, 12, Framed(24, 12, 0xC02040, 255));
    title_.AddPicture("c_girl", 60, 120, SpriteLikePicture(60, 120, 4));
    title_.AddPicture("d_boy", 80, 100, SpriteLikePicture(80, 100, 5));
    title_.AddPicture("star", 20, 20, Framed(20, 20, 0xE040E0, 255));
    title_.PackPictures();
    title_.AddSource("_bgset",
                     "#RULE_BG2\n"
                     "#room\n"
                     "room_base\n"
                     "lamp,20,16\n"
                     "shelf,290,150\n");
    title_.AddSource("_sprset",
                     "#RULE_SPR2\n"
                     "prefix:a_,\n"
                     "{\n"
                     "body:body1,a_body1\n"
                     "body:body2,a_body2\n"
                     "}\n"
                     "prefix:b_,\n"
                     "{\n"
                     "body:1,b_body\n"
                     "face:smile,b_smile,18,22\n"
                     "}\n");
    title_.SwitchLogsOn();
  }
  E2eTitle* operator->() { return &title_; }

 private:
  E2eTitle title_;
};

// Each stage holds for a second (60 frames); the shots fall in their middle. The layout cells are
// written again before the second SPR: CHAR 3 stored its place in S73 and S58, which the layout of
// three characters reads for position 0.
const char* const kStageScript =
    "@set_spr x,60,160,260\n"
    "@set_spr y,0,0,0\n"
    "!s700=2\n"
    "@bg #room,0\n"
    "@obj_set 0,star,150,30,0\n"
    "@spr a_body1_smile,#b_1smile,c_girl,0\n"
    "@sleep 1000\n"
    "@char 3,d_boy,240,-10\n"
    "@trans_spr 3,128\n"
    "@zoom_spr 3,150\n"
    "@sleep 1000\n"
    "@set_spr x,60,160,260\n"
    "@set_spr y,0,0,0\n"
    "!s15=16763000\n"
    "@bg #room,0\n"
    "@spr a_body1_smile,#b_1smile,c_girl,0\n"
    "@obj_set 0,star,150,30,0\n"
    "@sleep 1000\n"
    "!s15=0\n"
    "!s26=1\n"
    "@bg #room,0\n"
    "@spr a_body1_smile,#b_1smile,c_girl,0\n"
    "@obj_set 0,star,150,30,0\n"
    "@sleep 1000\n"
    "!s26=0\n"
    "@bg #room,0\n"
    "@char 3,d_boy,240,-10\n"
    "@char 4,c_girl,80,0\n"
    "@obj_set 0,star,150,30,0\n"
    "@obj_set 1,star,40,100,0\n"
    "@ovr s4008,0\n"
    "@sleep 1000\n"
    "@del_char 3\n"
    "@obj_del 0\n"
    "@sleep 3000\n";

TEST(StageLayersPlay, CommandsComposeTheStage) {
  StageTitle title;
  title->AddSource("_start", kStageScript);
  title->AddSource("dropped", "@sleep 2000\n");
  title->PackScripts();
  title->WriteInput("360 drop /home/p/scripts/dropped.s\n");
  const std::vector<std::string> shots = {"spr",           "char",    "tint",   "negative",
                                          "before_delete", "deleted", "dropped"};
  std::vector<std::string> args = {"--headless", "--frames", "400", "--input", "input.txt"};
  for (size_t i = 0; i < shots.size(); ++i) {
    args.insert(args.end(), {"--shot", std::to_string(30 + 60 * i) + ":" + shots[i] + ".png"});
  }
  ProcessRun run = title->Play(args);
  ASSERT_EQ(run.status, 0) << run.output;
  for (const std::string& shot : shots) {
    EXPECT_EQ(title->CompareShot(shot + ".png", "stage_" + shot), "");
  }
  // The costume cell turned A_BODY1_SMILE into A_BODY2_SMILE: position 0 stands at x 60 on the
  // bottom edge, so the picture's pixel (30, 80) is the shot's (60, 200).
  std::vector<uint8_t> body2 = SpriteLikePicture(60, 120, 2);
  const uint8_t* p = &body2[(80 * 60 + 30) * 4];
  EXPECT_EQ(ShotPixel(title->Shot("spr.png"), 60, 200),
            uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]);
  // After the drop the background and its parts alone are left: no character, object or overlay.
  DecodedImage dropped = title->Shot("dropped.png");
  for (auto [x, y] : {std::pair{80, 200}, {45, 105}, {200, 60}}) {
    EXPECT_EQ(ShotPixel(dropped, x, y), RoomPixel(x, y) & 0xFFFFFF) << x << ", " << y;
  }
  EXPECT_EQ(title->LogLines("_LOG_ERR.TXT"), std::vector<std::string>{});
}

}  // namespace
