#include "platform/backend/menu_strip.h"

#include <gtest/gtest.h>

#include "common/sjis.h"
#include "platform/key_codes.h"

namespace {

// Labels 10 pixels a byte: "结束" (6 bytes of UTF-8) is 60 + 20 wide.
MenuStrip MakeStrip() {
  AddMenuItem_Name("", Gbk("结束"));
  AddMenuItem_Name(Gbk("结束"), Gbk("返回标题"));
  AddMenuItem_Name(Gbk("结束"), Gbk("游戏结束"));
  AddMenuItem_Name("", Gbk("保存"));
  AddMenuItem_Name("", Sjis("最大化"));
  return MenuStrip([](const std::string& label) { return static_cast<int>(label.size()) * 10; });
}

void Click(MenuStrip& strip, int x, int y) {
  EXPECT_TRUE(strip.MouseMoved(x, y));
  EXPECT_TRUE(strip.MouseButton(x, y, true));
  strip.MouseButton(x, y, false);
}

}  // namespace

TEST(MenuStrip, AppearsAtTheTopEdgeAndTakesClicks) {
  MenuStrip strip = MakeStrip();
  EXPECT_FALSE(strip.MouseMoved(50, 200));
  EXPECT_FALSE(strip.Visible());
  EXPECT_FALSE(strip.MouseButton(50, 200, true));  // the game's click

  EXPECT_TRUE(strip.MouseMoved(100, 5));  // over "保存" (80..160)
  ASSERT_TRUE(strip.Visible());
  std::vector<MenuStrip::Cell> cells = strip.Cells();
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[1].x, 80);
  EXPECT_EQ(cells[1].label, "保存");
  EXPECT_TRUE(cells[1].highlighted);

  Click(strip, 100, 5);
  EXPECT_EQ(CheckMenuItemSelect_Name(Gbk("保存")), 1);

  Click(strip, 10, 5);  // "结束" drops its list down
  cells = strip.Cells();
  ASSERT_EQ(cells.size(), 5u);
  EXPECT_EQ(cells[4].label, "游戏结束");
  EXPECT_EQ(cells[4].y, 2 * MenuStrip::kRowHeight);
  Click(strip, 10, cells[4].y + 3);
  EXPECT_EQ(CheckMenuItemSelect_Name(Gbk("游戏结束")), 1);
  EXPECT_EQ(CheckMenuItemSelect_Name(Gbk("返回标题")), 0);

  EXPECT_FALSE(strip.MouseMoved(10, 100));
  EXPECT_FALSE(strip.Visible());
}

TEST(MenuStrip, DisabledItemsCannotBeChosen) {
  MenuStrip strip = MakeStrip();
  SetMenuItemEnable_Name(Gbk("保存"), false);
  Click(strip, 100, 5);
  EXPECT_EQ(CheckMenuItemSelect_Name(Gbk("保存")), 0);
}

TEST(MenuStrip, KeyboardReachesEveryItem) {
  MenuStrip strip = MakeStrip();
  EXPECT_FALSE(strip.Key(kKeyReturn, true));  // the game's Enter while the strip is hidden

  EXPECT_TRUE(strip.Key(kKeyF10, true));
  ASSERT_TRUE(strip.Visible());
  EXPECT_TRUE(strip.Key(kKeyDown, true));  // opens "结束" on its first row
  EXPECT_TRUE(strip.Key(kKeyDown, true));
  EXPECT_TRUE(strip.Key(kKeyReturn, true));
  EXPECT_EQ(CheckMenuItemSelect_Name(Gbk("游戏结束")), 1);
  EXPECT_FALSE(strip.Visible());

  // Alt pressed and released alone gives the strip the keyboard too.
  EXPECT_FALSE(strip.Key(kKeyLeftAlt, true));
  EXPECT_FALSE(strip.Key(kKeyLeftAlt, false));
  ASSERT_TRUE(strip.Visible());
  EXPECT_TRUE(strip.Key(kKeyLeft, true));  // wraps to "最大化"
  EXPECT_TRUE(strip.Key(kKeyReturn, true));
  EXPECT_EQ(CheckMenuItemSelect_Name(Sjis("最大化")), 1);

  EXPECT_TRUE(strip.Key(kKeyF10, true));
  EXPECT_TRUE(strip.Key(0x1E, true));  // A: swallowed while the menu has the keyboard
  EXPECT_TRUE(strip.Key(kKeyEscape, true));
  EXPECT_FALSE(strip.Visible());
}

TEST(MenuStrip, AnEmptyMenuNeverShows) {
  MenuStrip strip([](const std::string&) { return 10; });
  EXPECT_FALSE(strip.MouseMoved(0, 0));
  EXPECT_FALSE(strip.Key(kKeyF10, true));
  EXPECT_FALSE(strip.Visible());
}
