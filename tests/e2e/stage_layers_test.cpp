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
// body word BODY1 or BODY2), an object, a face, and the message window's box and name plate;
// extra configuration fields follow the title's own.
class StageTitle {
 public:
  explicit StageTitle(const std::string& extra_fields = "") {
    title_.WriteConfig(E2eTitle::DefaultFields() +
                       "screen_size_preset = 4\nscreen_width = 320\nscreen_height = 240\n" +
                       extra_fields);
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
    title_.AddPicture("face", 36, 36, Framed(36, 36, 0xF0C8A0, 255));
    title_.AddPicture("sys_np", 96, 26, Framed(96, 26, 0x802828, 230));
    title_.AddPicture("sys_tw", 300, 64, Framed(300, 64, 0x203060, 255));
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

// One composed frame per overlay depth: the background with its parts, three overlapping
// characters drawn in order mode 3 (position 2 furthest back, position 0 in front), objects of keys
// 1 (under the characters), 2 (over them) and 3 (over the window), and the window with a face and
// the speaker's name plate; the half-transparent red overlay lies with the background (1), over
// the characters (0) and over the window (2).
// The characters stand 56 pixels above the bottom edge so that they overlap above the window.
TEST(StageLayersPlay, ComposedFrameAtEachOverlayDepth) {
  StageTitle title(
      "base_font_size = 16\n"
      "text_window = 16, 20, 14, 2, 300, 64, 10, 170, 240, 44, 56, 10\n"
      "face_base_x = 16\nface_base_y_offset = -8\ndefault_window_opacity = 200\n"
      "separate_name_box = 0\nname_box = 0, 0, 12, -26, 80, 26, 6, 0\n"
      "sprite_anchor_offset = -56\n");
  title->AddSource("_start",
                   "@set_spr x,120,140,160\n"
                   "@set_spr y,0,0,0\n"
                   "!s50=3\n"
                   "@bg #room,0\n"
                   "@obj_set 0,star,100,120,0\n"
                   "@obj_set 1,star,150,120,0\n"
                   "@obj_set 2,star,204,160,0\n"
                   "!s200=1\n"
                   "!s216=3\n"
                   "@ovr s4008,0\n"
                   "@spr a_body1_smile,#b_1smile,c_girl,0\n"
                   "@face face,0\n"
                   "!s18=1\n"
                   ">ミカ\n"
                   "こんにちは。\\\n"
                   "@sleep 1000\n"
                   "!s18=0\n"
                   "@sleep 1000\n"
                   "!s18=2\n"
                   "@sleep 3000\n");
  title->PackScripts();
  ProcessRun run = title->Play({"--headless", "--frames", "200", "--shot", "50:overlay1.png",
                                "--shot", "110:overlay0.png", "--shot", "170:overlay2.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char* depth : {"overlay1", "overlay0", "overlay2"}) {
    EXPECT_EQ(
        title->CompareShot(std::string(depth) + ".png", std::string("stage_composed_") + depth),
        "");
  }
  // Against the frame with the overlay under everything here: at depth 0 it tints the characters
  // and what lies under them, at depth 2 everything.
  const DecodedImage under_all = title->Shot("overlay1.png");
  const DecodedImage over_characters = title->Shot("overlay0.png");
  const DecodedImage over_window = title->Shot("overlay2.png");
  struct Point {
    const char* what;
    int x, y;
    bool tinted_at_0;
  };
  for (const Point& p :
       {Point{"front character", 120, 130, true}, Point{"object of key 1", 104, 130, true},
        Point{"object of key 2", 160, 130, false}, Point{"window box", 250, 215, false},
        Point{"face", 34, 208, false}, Point{"object of key 3", 214, 170, false}}) {
    uint32_t untinted = ShotPixel(under_all, p.x, p.y);
    EXPECT_EQ(ShotPixel(over_characters, p.x, p.y) != untinted, p.tinted_at_0) << p.what;
    EXPECT_NE(ShotPixel(over_window, p.x, p.y), untinted) << p.what;
  }
  EXPECT_EQ(title->LogLines("_LOG_ERR.TXT"), std::vector<std::string>{});
}

}  // namespace
