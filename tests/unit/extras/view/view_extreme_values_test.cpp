// Every number of "_view" at the ends of 32 bits: the page (a gallery, the music room, the
// character viewer) opens, is pointed at, clicked and drawn in a letterbox without a signed
// overflow, and what it shows is held to what a screen can show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "../viewer/character_viewer_fixture.h"
#include "common/screen_origin.h"
#include "core/config/screen_extent.h"
#include "extras/view/view_page.h"

namespace {

// A header line of the view (0: the common section), "E" standing for the extreme value.
struct ExtremeLine {
  int view;
  std::string text;
};

const ExtremeLine kPageLines[] = {
    {0, "M1:E,E,E,E"},
    {0, "TRACKS:E,E,TRA,TRB"},
    {0, "TR_LIMITED:E,E"},
    {0, "TR_PREV:E,E,E,E"},
    {0, "TR_NEXT:E,E,E,E"},
    {0, "STOP:E,E,E,E"},
    {0, "PAUSE:E,E,E,E"},
    {0, "PLAY:E,E,E,E"},
    {1, "1:E,E"},
    {1, "THM_SIZE:E,E"},
    {1, "NEXT:E,E,E,E"},
    {1, "PREV:E,E,E,E"},
    {1, "HIDE:E,E,E,E"},
    {1, "BTN_SP1:E,E,E,E"},
    {1, "HELP:E,E,E,E"},
    {1, "P1:E,E,E,E"},
    {1, "P2:E,E,E,E"},
    {1, "CAPTION:E,E,E,E"},
    {1, "CAP_FONTSIZE:E"},
    {1, "PER_POS:E,E"},
    {1, "PER_MPOS:E,E"},
    {1, "SABUN_TYPE:E"},
    {1, "SABUN_FONTSIZE:E"},
    {1, "SABUN_POS:E,E"},
    {1, "LOOP:E"},
    {1, "FADETYPE:E"},
    {1, "MUSIC:E"},
    {1, "SET:E"},
    {3, "1:E,E"},
    {3, "THM_SIZE:E,E"},
    {3, "PLAY:E,E,E,E"},
    {3, "PAUSE:E,E,E,E"},
};

// Header lines of the character viewer; view 5 of its title gives none of them itself.
const char* const kCharacterLines[] = {"CHR_PANEL:E,E",        "CHR_TXT_OFS:E", "CHR_DARK:E,E,E,E",
                                       "AXIS_BTN:E,E,E,E,E,E", "SCROLL:E",      "TEXTWIN:E,E,E,E",
                                       "SEL_Y:E,E,E,E,E",      "SEL_X:E,E,E,E", "THM_SIZE:E,E"};

// A gallery over two sets with counts drawn by size and a digit strip for the percentage, and a
// music room of two tracks.
const std::vector<std::string> kView = {":VIEW_0",
                                        "{",
                                        "M1:700,0,750,20",
                                        "TRACKS:600,500,TRA,TRB",
                                        "TR_PREV:600,550,640,580",
                                        "}",
                                        ":VIEW_1",
                                        "{",
                                        "TYPE:0",
                                        "GRA:BASE,LIT",
                                        "SET:2",
                                        "THM_SIZE:100,80",
                                        "1:10,10",
                                        "2:120,10",
                                        "NEXT:10,500,60,540",
                                        "EXIT:130,500,180,540",
                                        "P1:300,500,340,540",
                                        "CAPTION:10,560,0,0",
                                        "PER_NUM:DIGITS",
                                        "PER_POS:400,560",
                                        "SABUN_TYPE:2",
                                        "SABUN_FONTSIZE:12",
                                        "SABUN_POS:90,60",
                                        "}",
                                        "0:THM,EV01,EV02",
                                        "0:THM,EV03",
                                        "}",
                                        "0:THM,EV04",
                                        "}",
                                        ":VIEW_3",
                                        "{",
                                        "TYPE:3",
                                        "GRA:BASE,LIT",
                                        "THM_SIZE:100,80",
                                        "1:10,10",
                                        "2:120,10",
                                        "NEXT:10,500,60,540",
                                        "PLAY:190,500,240,540",
                                        "EXIT:310,500,360,540",
                                        "}",
                                        "}"};

// Small pictures: what is drawn matters here, not how it looks.
const std::vector<FlatPicture> kPictures = {
    {"BASE", 80, 60, 0xFF000080u}, {"LIT", 80, 60, 0xFFFF8000u}, {"THM", 10, 8, 0xFF30C060u},
    {"TRA", 4, 4, 0xFF111111u},    {"TRB", 4, 4, 0xFF222222u},   {"DIGITS", 4, 40, 0xFFFFFFFFu}};

std::string WithValue(std::string text, const std::string& value) {
  for (size_t at = text.find('E', text.find(':')); at != std::string::npos;
       at = text.find('E', at + value.size())) {
    text.replace(at, 1, value);
  }
  return text;
}

// The lines with `line` added at the end of the view's header, where it wins over the same key.
std::vector<std::string> WithLine(std::vector<std::string> lines, int view,
                                  const std::string& line) {
  auto section = std::find(lines.begin(), lines.end(), ":VIEW_" + std::to_string(view));
  lines.insert(std::find(section, lines.end(), "}"), line);
  return lines;
}

bool Held(int64_t value, int64_t limit = kScreenExtent) {
  return std::llabs(value) <= limit;
}

bool Held(const ViewRect& r) {
  return Held(r.x1) && Held(r.y1) && Held(r.x2) && Held(r.y2);
}

bool Held(const ViewPoint& p) {
  return Held(p.x) && Held(p.y);
}

void ExpectHeld(const ViewPage& page) {
  for (const ViewRect& r : page.buttons) EXPECT_TRUE(Held(r));
  for (const ViewRect& r : page.page_tabs) EXPECT_TRUE(Held(r));
  for (const ViewRect& r : page.common.view_tabs) EXPECT_TRUE(Held(r));
  for (const ViewPoint& p : page.entry_positions) EXPECT_TRUE(Held(p));
  for (const ViewPoint& p : {page.common.track_position, page.caption_position,
                             page.percent_position, page.total_position, page.count_offset}) {
    EXPECT_TRUE(Held(p));
  }
  EXPECT_TRUE(Held(page.thumb_width) && Held(page.thumb_height));
  EXPECT_TRUE(Held(page.caption_font_size, kLargestTextSize));
  EXPECT_TRUE(Held(page.count_font_size, kLargestTextSize));
  const ViewCharacterKeys& chara = page.chara;
  EXPECT_TRUE(Held(chara.panel) && Held(chara.text_offset) && Held(chara.text_window));
  for (int32_t v : chara.axis_x) EXPECT_TRUE(Held(v));
  EXPECT_TRUE(Held(chara.axis_y) && Held(chara.axis_width) && Held(chara.axis_height));
  for (int32_t v : chara.select_y) EXPECT_TRUE(Held(v));
  for (int32_t v : chara.select_x) EXPECT_TRUE(Held(v));
}

// Points at places of every kind (entries, buttons, tabs, the selectors, corners), then clicks
// them, drawing between; the exit is clicked last, then the right button leaves what is left.
void PlayThePage() {
  const int places[][2] = {{15, 15},   {125, 15},  {15, 505},  {705, 5},   {605, 555},
                           {605, 105}, {765, 145}, {25, 545},  {650, 310}, {0, 0},
                           {799, 599}, {-5, -5},   {305, 505}, {195, 505}, {135, 505}};
  for (bool click : {false, true}) {
    for (const auto& [x, y] : places) {
      gMouseX = x;
      gMouseY = y;
      HandleViewHover();
      if (click) HandleViewClick(1);
      if (gSceneMode != kSceneView) return;
      DrawView();
    }
  }
  HandleViewClick(2);
  if (gSceneMode == kSceneView) LeaveView();
}

class ViewExtremeTest : public CharacterViewerTest {
 protected:
  void SetUp() override {
    CharacterViewerTest::SetUp();
    // A letterbox: the page is drawn away from the buffer's corner.
    ResizeBackBuffer(912, 712);
    gScreenOriginX = 56;
    gScreenOriginY = 56;
  }
  void TearDown() override {
    gScreenOriginX = 0;
    gScreenOriginY = 0;
    CharacterViewerTest::TearDown();
  }
};

TEST_F(ViewExtremeTest, EveryNumberOfAPageAtTheEndsOf32BitsIsHeldToTheScreen) {
  for (const char* value : {"2147483647", "-2147483648"}) {
    for (const ExtremeLine& extreme : kPageLines) {
      const std::string line = WithValue(extreme.text, value);
      SCOPED_TRACE(line);
      Install(WithLine(kView, extreme.view, line), kPictures);
      // The common section's lines are played on the gallery.
      OpenView(extreme.view == 3 ? 3 : 1);
      ASSERT_EQ(gSceneMode, kSceneView);
      ExpectHeld(gViewPage);
      PlayThePage();
    }
  }
}

TEST_F(ViewExtremeTest, EveryNumberOfTheCharacterViewerAtTheEndsOf32BitsIsHeldToTheScreen) {
  for (const char* value : {"2147483647", "-2147483648"}) {
    for (const char* text : kCharacterLines) {
      const std::string line = WithValue(text, value);
      SCOPED_TRACE(line);
      Open(5, {line});
      ExpectHeld(gViewPage);
      PlayThePage();
    }
  }
}

}  // namespace
