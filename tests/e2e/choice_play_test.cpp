// A choice and a click map played headless with scripted input, as a player would see them: the
// buttons and areas in the shots, the chosen route in the sequence log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "e2e_title.h"

namespace {

constexpr uint32_t kBackground = 0x204080;
constexpr uint32_t kButton = 0x808080;
constexpr uint32_t kButtonHovered = 0xE0C040;
constexpr uint32_t kMapBase = 0x103010;
constexpr uint32_t kMapHover = 0xF0F0F0;

// The draw of `top` over `under` at draw alpha a, each channel rounded.
uint32_t Blend(uint32_t top, uint32_t under, int a) {
  uint32_t result = 0;
  for (int shift : {0, 8, 16}) {
    int s = static_cast<int>(top >> shift & 0xFF);
    int d = static_cast<int>(under >> shift & 0xFF);
    result |= static_cast<uint32_t>(std::lround((s * a + d * (255 - a)) / 255.0)) << shift;
  }
  return result;
}

// A title of plain-colour pictures: the background BG01, the choice buttons "sys_sel" and
// "sys_sel2" of 400 x 40 and the map pictures; route scripts that wait a minute.
class ChoiceTitle {
 public:
  explicit ChoiceTitle(const std::string& start) {
    title_.WriteConfig(E2eTitle::DefaultFields() + "choice_center_y = 300\n");
    title_.AddFlatPicture("BG01", 800, 600, kBackground);
    title_.AddFlatPicture("sys_sel", 400, 40, kButton);
    title_.AddFlatPicture("sys_sel2", 400, 40, kButtonHovered);
    title_.AddFlatPicture("MAPBASE", 800, 600, kMapBase);
    title_.AddFlatPicture("MAPHOVER", 800, 600, kMapHover);
    title_.PackPictures();
    title_.AddSource("_start", start);
    title_.AddSource("_MAP",
                     "#RULE_MAP_OLD\n"
                     ":MAP1\n"
                     "GRA:MAPBASE,MAPHOVER\n"
                     "*,100,100,300,200\n"
                     "0,500,100,700,200\n");
    for (const char* route : {"route_a", "route_b", "route_c", "route_x"}) {
      title_.AddSource(route, "@SLEEP 60000\n");
    }
    title_.PackScripts();
    title_.SwitchLogsOn();
  }

  // Plays with the input lines and a shot after each of the frames; the shots are read back.
  std::vector<DecodedImage> Play(const std::string& input, const std::vector<int>& frames) {
    title_.WriteInput(input);
    std::vector<std::string> args = {"--headless", "--frames", "160", "--input", "input.txt"};
    for (int frame : frames) {
      args.push_back("--shot");
      args.push_back(std::to_string(frame) + ":shot" + std::to_string(frame) + ".png");
    }
    ProcessRun run = title_.Play(args);
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<DecodedImage> shots;
    for (int frame : frames) shots.push_back(title_.Shot("shot" + std::to_string(frame) + ".png"));
    return shots;
  }

  std::string LastRoute() const {
    std::vector<std::string> lines = title_.LogLines("_LOG_SEQ.TXT");
    return lines.empty() ? "" : lines.back();
  }

 private:
  E2eTitle title_;
};

const char* const kSelect =
    "@BG BG01,0\n"
    "どれにする?\n"
    "@SELECT\n"
    "{\n"
    "<A\n"
    "@JMP route_a\n"
    "<(V1=1)B\n"
    "@JMP route_b\n"
    "<C\n"
    "@JMP route_c\n"
    "<CANCEL\n"
    "@JMP route_x\n"
    "}\n";

// Two shown buttons 40 high with a gap of 20 about y 300: at 240 and 300, x 200..600.
TEST(ChoicePlay, TheSecondShownButtonHoveredAndClickedTakesItsRoute) {
  ChoiceTitle title(kSelect);
  std::vector<DecodedImage> shots =
      title.Play("90 move 400 320\n100 click left 400 320\n", {80, 95, 130});
  const DecodedImage& before = shots[0];
  EXPECT_EQ(ShotPixel(before, 200, 240), kButton);
  EXPECT_EQ(ShotPixel(before, 599, 279), kButton);
  EXPECT_EQ(ShotPixel(before, 199, 240), kBackground);
  EXPECT_EQ(ShotPixel(before, 200, 239), kBackground);
  EXPECT_EQ(ShotPixel(before, 200, 280), kBackground) << "the gap";
  EXPECT_EQ(ShotPixel(before, 200, 300), kButton);
  EXPECT_EQ(ShotPixel(before, 599, 339), kButton);
  EXPECT_EQ(ShotPixel(before, 200, 340), kBackground);
  const DecodedImage& hovered = shots[1];
  EXPECT_EQ(ShotPixel(hovered, 200, 240), kButton);
  EXPECT_EQ(ShotPixel(hovered, 200, 300), kButtonHovered);
  EXPECT_EQ(ShotPixel(hovered, 599, 339), kButtonHovered);
  int text = 0;  // the option text over the hovered button
  for (int y = 300; y < 340; ++y) {
    for (int x = 200; x < 600; ++x) text += ShotPixel(hovered, x, y) != kButtonHovered;
  }
  EXPECT_GT(text, 20);
  const DecodedImage& after = shots[2];
  for (int y = 0; y < 600; y += 2) {
    for (int x = 0; x < 800; x += 2) {
      ASSERT_EQ(ShotPixel(after, x, y), kBackground)
          << "the page and the buttons are gone: " << x << "," << y;
    }
  }
  EXPECT_EQ(title.LastRoute(), "ROUTE_C");
}

TEST(ChoicePlay, MouseToButtonThenEnterTakesTheFirst) {
  ChoiceTitle title(std::string("!G60=1\n") + kSelect);
  title.Play("90 key Return\n", {});
  EXPECT_EQ(title.LastRoute(), "ROUTE_A");
}

TEST(ChoicePlay, EscapeTakesCancel) {
  ChoiceTitle title(kSelect);
  title.Play("90 move 400 320\n100 key Escape\n", {});
  EXPECT_EQ(title.LastRoute(), "ROUTE_X");
}

// The bodies CHAIN on, which keeps the screen: a JMP would rebuild the background from its name.
const char* const kClickMap =
    "@BG BG01,0\n"
    "@CLICKMAP MAP1\n"
    "{\n"
    "<A\n"
    "@CHAIN route_a\n"
    "<B\n"
    "@CHAIN route_b\n"
    "<CANCEL\n"
    "@CHAIN route_x\n"
    "}\n";

// The "*" area (100, 100)..(300, 200) fades by c x 16 once the pointer leaves; the "0" area
// (500, 100)..(700, 200) is drawn once more at full alpha (c = 16) and then goes. The clicked
// area's look stays in the background.
TEST(ChoicePlay, ClickMapAreasFadeAndTheChosenOneStays) {
  ChoiceTitle title(kClickMap);
  std::vector<int> frames = {62};
  for (int f = 70; f <= 90; ++f) frames.push_back(f);
  for (int f : {94, 100, 101, 102, 150}) frames.push_back(f);
  std::vector<DecodedImage> shots = title.Play(
      "60 move 150 150\n70 move 400 400\n92 move 600 150\n100 move 400 400\n"
      "120 move 150 150\n125 click left 150 150\n",
      frames);
  EXPECT_EQ(ShotPixel(shots[0], 150, 150), kMapHover);
  EXPECT_EQ(ShotPixel(shots[0], 400, 400), kMapBase);

  // Frames 70..90: full hover until the fade starts, then 240, 224, ... 16, then the base.
  std::vector<uint32_t> seen;
  for (size_t i = 1; i <= 21; ++i) seen.push_back(ShotPixel(shots[i], 150, 150));
  size_t start = 0;
  while (start < seen.size() && seen[start] == kMapHover) ++start;
  EXPECT_GE(start, 1u);
  EXPECT_LE(start, 2u) << "the fade starts in the frame after the one the pointer left in";
  for (int c = 15; c >= 1 && start < seen.size(); --c, ++start) {
    EXPECT_EQ(seen[start], Blend(kMapHover, kMapBase, c * 16)) << "c " << c;
  }
  ASSERT_LT(start, seen.size());
  EXPECT_EQ(seen[start], kMapBase);

  EXPECT_EQ(ShotPixel(shots[22], 600, 150), kMapHover);
  // Frame 100 still shows it hovered (the move is read in the next frame), 101 draws it once
  // more at c = 16, and 102 no longer.
  std::vector<uint32_t> zero;
  for (size_t i = 23; i <= 25; ++i) zero.push_back(ShotPixel(shots[i], 600, 150));
  EXPECT_EQ(zero, (std::vector<uint32_t>{kMapHover, kMapHover, kMapBase}));

  const DecodedImage& after = shots.back();
  EXPECT_EQ(ShotPixel(after, 150, 150), kMapHover) << "the chosen area stays in the background";
  EXPECT_EQ(ShotPixel(after, 299, 199), kMapHover);
  EXPECT_EQ(ShotPixel(after, 300, 200), kMapBase);
  EXPECT_EQ(ShotPixel(after, 600, 150), kMapBase);
  EXPECT_EQ(title.LastRoute(), "ROUTE_A");
}

// JMP does not keep the screen as CHAIN does: it rebuilds the stage from its layer names, so the
// map's final look gives way to the named background.
TEST(ChoicePlay, AJmpAfterAClickMapShowsTheNamedBackground) {
  std::string jumps = kClickMap;
  for (size_t at; (at = jumps.find("@CHAIN")) != std::string::npos;) jumps.replace(at, 6, "@JMP");
  ChoiceTitle title(jumps);
  std::vector<DecodedImage> shots =
      title.Play("60 move 150 150\n70 click left 150 150\n", {65, 120});
  EXPECT_EQ(ShotPixel(shots[0], 150, 150), kMapHover);
  EXPECT_EQ(ShotPixel(shots[1], 150, 150), kBackground);
  EXPECT_EQ(ShotPixel(shots[1], 400, 400), kBackground);
  EXPECT_EQ(title.LastRoute(), "ROUTE_A");
}

TEST(ChoicePlay, ACancelledClickMapLeavesItsBackground) {
  ChoiceTitle title(kClickMap);
  std::vector<DecodedImage> shots =
      title.Play("60 move 150 150\n70 click right 150 150\n", {65, 120});
  EXPECT_EQ(ShotPixel(shots[0], 150, 150), kMapHover);
  EXPECT_EQ(ShotPixel(shots[1], 150, 150), kMapBase);
  EXPECT_EQ(ShotPixel(shots[1], 400, 400), kMapBase);
  EXPECT_EQ(title.LastRoute(), "ROUTE_X");
}

}  // namespace
