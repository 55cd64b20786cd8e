// A page of message text as a player sees it revealed: a pause tag, big font, ruby, the player's
// name, a coloured word and a wrap, shot on the headless clock where the reveal's arithmetic says
// the window is still empty and where it says the page stands whole, at 60 and at 30 Hz.
#include <gtest/gtest.h>

#include <string>

#include "message_title.h"

namespace {

// The page: [W 400] first, then the big and the ruby glyphs, then 28 normal glyphs (漢字を書く,
// ミナは、 for ＄０は、, 赤, い文字もある長い行を折り返して読む。), wrapping after 22 columns.
constexpr const char* kPage =
    "@BG BG01,0\n"
    ">＄０\n"
    "[W 400][F 2]大[F 0][~かんじ]漢字を書く＄０は、[C F00]赤[C FFF]い文字もある長い行を折り返して"
    "読む。\n";
constexpr int kNormalGlyphs = 28;

// Speed 180: a glyph fades by 180 / 4 + 8 = 53 a pass and each glyph starts (255 - 180) / 3 + 2 =
// 27 later than the one before; after a page clear the first starts at 255 + 27, so normal glyph
// n counts down from 282 + 27n. The page is laid out in frame 1 and [W 400] holds everything after
// it for 400 / 16 = 25 passes, one a frame. In pass 26 the page's fade step is still the 100 it
// starts at (the pause's own step is 0): it carries the big and the ruby glyphs (255) and the
// first normal glyph below 201, and the second normal glyph, at 209, makes it 53 from there on.
constexpr int kLastEmptyFrame = 25;
constexpr int kFullPageFrame =
    kLastEmptyFrame + (282 + 27 * (kNormalGlyphs - 1) + 52) / 53;  // the last normal glyph

std::string ShotAt(int frame, const std::string& tag) {
  return std::to_string(frame) + ":" + tag + std::to_string(frame) + ".png";
}

TEST(MessagePagePlay, TheRevealFollowsItsArithmeticAtBothRates) {
  static_assert(kFullPageFrame == 45);
  MessageTitle title;
  title.SetScript(kPage);
  std::vector<std::string> args = {"--headless", "--frames", "61"};
  for (int frame : {24, 25, 26, 42, 44, 45, 60}) {
    args.insert(args.end(), {"--shot", ShotAt(frame, "p")});
  }
  ProcessRun run = title->Play(args);
  ASSERT_EQ(run.status, 0) << run.output;

  // The same window and name plate with a page that holds only the pause.
  MessageTitle empty;
  empty.SetScript("@BG BG01,0\n>＄０\n[W 400]\n");
  run = empty->Play({"--headless", "--frames", "2", "--shot", "1:empty.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  const DecodedImage empty_window = empty->Shot("empty.png");

  const DecodedImage full_page = title->Shot("p60.png");
  EXPECT_TRUE(SameShot(title->Shot("p24.png"), empty_window));
  EXPECT_TRUE(SameShot(title->Shot("p25.png"), empty_window));
  EXPECT_FALSE(SameShot(title->Shot("p26.png"), empty_window)) << "the glyphs start in pass 26";
  EXPECT_FALSE(SameShot(title->Shot("p44.png"), full_page)) << "the last glyph is still fading";
  EXPECT_TRUE(SameShot(title->Shot("p45.png"), full_page));
  EXPECT_EQ(title->CompareShot("p60.png", "message_page"), "");

  // At 30 Hz each present stands for two frames of the reveal.
  ProcessRun slow =
      title->Play({"--headless", "--refresh", "30", "--frames", "31", "--shot", ShotAt(12, "s"),
                   "--shot", ShotAt(13, "s"), "--shot", ShotAt(21, "s"), "--shot", ShotAt(23, "s"),
                   "--shot", ShotAt(30, "s")});
  ASSERT_EQ(slow.status, 0) << slow.output;
  EXPECT_TRUE(SameShot(title->Shot("s12.png"), empty_window));
  EXPECT_TRUE(SameShot(title->Shot("s13.png"), title->Shot("p26.png")));
  EXPECT_TRUE(SameShot(title->Shot("s21.png"), title->Shot("p42.png")));
  EXPECT_TRUE(SameShot(title->Shot("s23.png"), full_page));
  EXPECT_TRUE(SameShot(title->Shot("s30.png"), full_page));
}

}  // namespace
