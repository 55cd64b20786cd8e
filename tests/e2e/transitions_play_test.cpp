// Transitions between two pictures of a small title made with the tools, on the background and
// mask commands, seen through the executable's shots: a column wipe, a fade through a ramp rule
// picture and an opening circle, each before, during and after; a click cuts a fade short.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "e2e_title.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;

// Warm diagonal bands.
uint32_t FirstPixel(int x, int y) {
  int band = ((x + y) / 20) % 2;
  return 0xFF000000u | ((band ? 0xD08030u : 0xB05020u) + static_cast<uint32_t>(y / 4));
}

// Cool vertical gradient.
uint32_t SecondPixel(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>(30 + x / 8) << 16 |
         static_cast<uint32_t>(80 + y / 3) << 8 | 200;
}

// The rule picture: grey rising from black at the left edge to white at the right.
uint32_t RampPixel(int x, int) {
  uint32_t grey = static_cast<uint32_t>(x * 255 / (kWidth - 1));
  return 0xFF000000u | grey << 16 | grey << 8 | grey;
}

class TransitionTitle {
 public:
  TransitionTitle() {
    title_.WriteConfig(E2eTitle::DefaultFields() +
                       "screen_size_preset = 4\nscreen_width = 320\nscreen_height = 240\n");
    title_.AddPicture("first", kWidth, kHeight, PictureOf(kWidth, kHeight, FirstPixel));
    title_.AddPicture("second", kWidth, kHeight, PictureOf(kWidth, kHeight, SecondPixel));
    title_.AddPicture("ramp", kWidth, kHeight, PictureOf(kWidth, kHeight, RampPixel));
    title_.PackPictures();
    title_.SwitchLogsOn();
  }
  E2eTitle* operator->() { return &title_; }

 private:
  E2eTitle title_;
};

// Whose pixels a shot shows: 'A' all the first picture's, 'B' all the second's, 'm' a mix.
char Shows(const DecodedImage& shot) {
  int first = 0, second = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint32_t p = ShotPixel(shot, x, y);
      first += p == (FirstPixel(x, y) & 0xFFFFFF);
      second += p == (SecondPixel(x, y) & 0xFFFFFF);
    }
  }
  return first == kWidth * kHeight ? 'A' : second == kWidth * kHeight ? 'B' : 'm';
}

// Each change holds for 500 ms; on the headless clock the script's frames fall so: the wipe runs
// frames 34..75 (e = frame - 33), the ramp fade 110..125 (P = 255 - 16 (frame - 109)), the circle
// 159..168 (r = 20 (frame - 158)), the second ramp fade from frame 202.
const char* const kScript =
    "@bg first,0\n"
    "@sleep 500\n"
    "@bg second,11\n"
    "@sleep 500\n"
    "@mask ramp\n"
    "@bg first,5\n"
    "@sleep 500\n"
    "@bg second,17\n"
    "@sleep 500\n"
    "@bg first,5\n"
    "@sleep 3000\n";

struct Shot {
  int frame;
  const char* name;
  char shows;  // see Shows()
};

TEST(TransitionsPlay, WipeRuleFadeAndCircleBeforeDuringAndAfter) {
  TransitionTitle title;
  title->AddSource("_start", kScript);
  title->PackScripts();
  title->WriteInput("209 click left 160 120\n");
  const Shot shots[] = {
      {33, "wipe_before", 'A'},    {49, "wipe_mid", 'm'},    {76, "wipe_after", 'B'},
      {109, "fade_before", 'B'},   {117, "fade_mid", 'm'},   {126, "fade_after", 'A'},
      {158, "circle_before", 'A'}, {163, "circle_mid", 'm'}, {169, "circle_after", 'B'},
      {208, "click_before", 'm'},  {210, "clicked", 'A'},
  };
  std::vector<std::string> args = {"--headless", "--frames", "230", "--input", "input.txt"};
  for (const Shot& shot : shots) {
    args.insert(args.end(), {"--shot", std::to_string(shot.frame) + ":" + shot.name + ".png"});
  }
  ProcessRun run = title->Play(args);
  ASSERT_EQ(run.status, 0) << run.output;
  for (const Shot& shot : shots) {
    EXPECT_EQ(Shows(title->Shot(std::string(shot.name) + ".png")), shot.shows) << shot.name;
  }
  for (const char* mid : {"wipe_mid", "fade_mid", "circle_mid"}) {
    EXPECT_EQ(title->CompareShot(std::string(mid) + ".png", std::string("transition_play_") + mid),
              "");
  }

  // At e = 16 column c (32 pixels wide) keeps 16 + c pixels of the old picture at its left.
  DecodedImage wipe = title->Shot("wipe_mid.png");
  for (int y : {0, 119, kHeight - 1}) {
    for (int x = 0; x < kWidth; ++x) {
      int column = x / 32;
      bool old = x - 32 * column < 16 + column;
      uint32_t want = (old ? FirstPixel(x, y) : SecondPixel(x, y)) & 0xFFFFFF;
      ASSERT_EQ(ShotPixel(wipe, x, y), want) << x << ", " << y;
    }
  }
  // At r = 100 the new picture shows inside the circle, the old outside it.
  DecodedImage circle = title->Shot("circle_mid.png");
  for (auto [x, y, inside] : {std::tuple{160, 120, true},
                              {160 + 98, 120, true},
                              {160, 120 - 98, true},
                              {160 + 102, 120, false},
                              {160, 120 + 102, false},
                              {0, 0, false}}) {
    uint32_t want = (inside ? SecondPixel(x, y) : FirstPixel(x, y)) & 0xFFFFFF;
    EXPECT_EQ(ShotPixel(circle, x, y), want) << x << ", " << y;
  }
  EXPECT_EQ(title->LogLines("_LOG_ERR.TXT"), std::vector<std::string>{});
}

}  // namespace
