#include "platform/backend/menu_strip.h"

#include <gtest/gtest.h>

#include <map>

#include "common/sjis.h"
#include "platform/key_codes.h"

namespace {

int TenPixelsAByte(const std::string& label) {
  return static_cast<int>(label.size()) * 10;
}

void AddItems() {
  AddMenuItem_Name("", Gbk("结束"));
  AddMenuItem_Name(Gbk("结束"), Gbk("返回标题"));
  AddMenuItem_Name(Gbk("结束"), Gbk("游戏结束"));
  AddMenuItem_Name("", Gbk("保存"));
  AddMenuItem_Name("", Sjis("最大化"));
}

// Labels 10 pixels a byte: "结束" (6 bytes of UTF-8) is 60 + 20 wide.
MenuStrip MakeStrip() {
  AddItems();
  return MenuStrip(TenPixelsAByte);
}

void Click(MenuStrip& strip, int x, int y) {
  EXPECT_TRUE(strip.MouseMoved(x, y));
  EXPECT_TRUE(strip.MouseButton(x, y, true));
  strip.MouseButton(x, y, false);
}

}  // namespace

TEST(MenuStrip, ItsBandTakesThePointerAndClicksThePictureDoesNot) {
  MenuStrip strip = MakeStrip();
  strip.Refresh();
  std::vector<MenuStrip::Cell> cells = strip.Cells();
  ASSERT_EQ(cells.size(), 3u) << "the items show without the pointer";
  EXPECT_FALSE(cells[1].highlighted);
  EXPECT_FALSE(strip.MouseMoved(50, MenuStrip::kRowHeight));         // the picture's first row
  EXPECT_FALSE(strip.MouseButton(50, MenuStrip::kRowHeight, true));  // the game's click

  EXPECT_TRUE(strip.MouseMoved(100, 5));  // over "保存" (80..160)
  cells = strip.Cells();
  EXPECT_EQ(cells[1].x, 80);
  EXPECT_EQ(cells[1].label, "保存");
  EXPECT_TRUE(cells[1].highlighted);
  EXPECT_TRUE(strip.MouseMoved(200, 5)) << "the band past the last item";
  EXPECT_TRUE(strip.MouseButton(200, 5, true));

  Click(strip, 100, 5);
  EXPECT_EQ(CheckMenuItemSelect_Name(Gbk("保存")), 1);

  Click(strip, 10, 5);  // "结束" drops its list down over the picture
  cells = strip.Cells();
  ASSERT_EQ(cells.size(), 5u);
  EXPECT_EQ(cells[4].label, "游戏结束");
  EXPECT_EQ(cells[4].y, 2 * MenuStrip::kRowHeight);
  Click(strip, 10, cells[4].y + 3);
  EXPECT_EQ(CheckMenuItemSelect_Name(Gbk("游戏结束")), 1);
  EXPECT_EQ(CheckMenuItemSelect_Name(Gbk("返回标题")), 0);

  EXPECT_FALSE(strip.MouseMoved(10, 100));
  EXPECT_FALSE(strip.Active());
  EXPECT_EQ(strip.Cells().size(), 3u);
}

// An open list holds the pointer; a press away from it only closes it.
TEST(MenuStrip, AnOpenListHoldsThePointer) {
  MenuStrip strip = MakeStrip();
  Click(strip, 10, 5);
  ASSERT_TRUE(strip.Active());
  EXPECT_TRUE(strip.MouseMoved(300, 300));
  EXPECT_TRUE(strip.MouseButton(300, 300, true));
  EXPECT_FALSE(strip.Active());
  EXPECT_FALSE(strip.MouseButton(300, 300, true));
}

TEST(MenuStrip, DisabledItemsCannotBeChosen) {
  MenuStrip strip = MakeStrip();
  SetMenuItemEnable_Name(Gbk("保存"), false);
  Click(strip, 100, 5);
  EXPECT_EQ(CheckMenuItemSelect_Name(Gbk("保存")), 0);
}

// A greyed parent opens no list, by the pointer or by the keyboard.
TEST(MenuStrip, AGreyedParentOpensNoList) {
  MenuStrip strip = MakeStrip();
  SetMenuItemEnable_Name(Gbk("结束"), false);
  Click(strip, 10, 5);
  EXPECT_EQ(strip.Cells().size(), 3u);
  EXPECT_FALSE(strip.Active());
  EXPECT_FALSE(strip.MouseButton(10, 2 * MenuStrip::kRowHeight + 3, true))
      << "where its row would be, the game's click";
  EXPECT_EQ(CheckMenuItemSelect_Name(Gbk("游戏结束")), 0);

  EXPECT_TRUE(strip.Key(kKeyF10, true));
  for (int key : {kKeyDown, kKeyReturn, kKeyReturn}) EXPECT_TRUE(strip.Key(key, true));
  EXPECT_EQ(strip.Cells().size(), 3u);
  EXPECT_EQ(CheckMenuItemSelect_Name(Gbk("返回标题")), 0);
  EXPECT_TRUE(strip.Key(kKeyEscape, true));

  // Greyed while its list is open: the list goes.
  SetMenuItemEnable_Name(Gbk("结束"), true);
  Click(strip, 10, 5);
  ASSERT_EQ(strip.Cells().size(), 5u);
  SetMenuItemEnable_Name(Gbk("结束"), false);
  strip.Refresh();
  EXPECT_EQ(strip.Cells().size(), 3u);
  EXPECT_FALSE(strip.Active());
}

// The menu the engine builds or changes shows without waiting for the pointer.
TEST(MenuStrip, ShowsTheMenuAsItStandsAfterARefresh) {
  MenuStrip strip([](const std::string& label) { return static_cast<int>(label.size()) * 10; });
  AddMenuItem_Name("", Sjis("最大化"));
  strip.Refresh();
  std::vector<MenuStrip::Cell> cells = strip.Cells();
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_TRUE(cells[0].enabled);
  SetMenuEnable(false);
  strip.Refresh();
  EXPECT_FALSE(strip.Cells()[0].enabled);
}

TEST(MenuStrip, KeyboardReachesEveryItem) {
  MenuStrip strip = MakeStrip();
  EXPECT_FALSE(strip.Key(kKeyReturn, true));  // the game's Enter while the strip has no keyboard

  EXPECT_TRUE(strip.Key(kKeyF10, true));
  ASSERT_TRUE(strip.Active());
  EXPECT_TRUE(strip.Key(kKeyDown, true));  // opens "结束" on its first row
  EXPECT_TRUE(strip.Key(kKeyDown, true));
  EXPECT_TRUE(strip.Key(kKeyReturn, true));
  EXPECT_EQ(CheckMenuItemSelect_Name(Gbk("游戏结束")), 1);
  EXPECT_FALSE(strip.Active());

  // Alt pressed and released alone gives the strip the keyboard too.
  EXPECT_FALSE(strip.Key(kKeyLeftAlt, true));
  EXPECT_FALSE(strip.Key(kKeyLeftAlt, false));
  ASSERT_TRUE(strip.Active());
  EXPECT_TRUE(strip.Key(kKeyLeft, true));  // wraps to "最大化"
  EXPECT_TRUE(strip.Key(kKeyReturn, true));
  EXPECT_EQ(CheckMenuItemSelect_Name(Sjis("最大化")), 1);

  EXPECT_TRUE(strip.Key(kKeyF10, true));
  EXPECT_TRUE(strip.Key(0x1E, true));  // A: swallowed while the menu has the keyboard
  EXPECT_TRUE(strip.Key(kKeyEscape, true));
  EXPECT_FALSE(strip.Active());
}

// An empty menu still owns its band, but lists nothing and takes no key.
TEST(MenuStrip, AnEmptyMenuListsNothingAndTakesNoKey) {
  MenuStrip strip([](const std::string&) { return 10; });
  EXPECT_TRUE(strip.MouseMoved(0, 0));
  EXPECT_FALSE(strip.Key(kKeyF10, true));
  EXPECT_FALSE(strip.Active());
  EXPECT_TRUE(strip.Cells().empty());
}

// The backend refreshes the strip every frame: a label is measured when it comes, not again.
TEST(MenuStrip, MeasuresALabelOnlyWhenItIsNew) {
  AddItems();
  std::map<std::string, int> measured;
  MenuStrip strip([&measured](const std::string& label) {
    ++measured[label];
    return TenPixelsAByte(label);
  });
  for (int frame = 0; frame < 3; ++frame) {
    strip.Refresh();
    strip.Cells();
  }
  Click(strip, 10, 5);
  EXPECT_EQ(strip.Cells().size(), 5u);
  const std::map<std::string, int> once = {
      {"结束", 1}, {"返回标题", 1}, {"游戏结束", 1}, {"保存", 1}, {"最大化", 1}};
  EXPECT_EQ(measured, once);

  strip.Close();
  DeleteMenuItem_Name(Gbk("保存"));
  AddMenuItem_Name("", Gbk("设置"));
  strip.Refresh();
  std::vector<MenuStrip::Cell> cells = strip.Cells();
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[2].label, "设置");
  EXPECT_EQ(cells[2].x, 80 + 110) << "最大化 (9 bytes) after 结束";
  EXPECT_EQ(cells[2].width, 80);
  EXPECT_EQ(measured["设置"], 1);
  EXPECT_EQ(measured["最大化"], 1);
}
