/*
 * Exercises the window menu: items are added by name, under a parent name or at the top, and
 * chosen either by raw name or by UTF-8 label. Each choice stays pending until
 * CheckMenuItemSelect_Name reads it once. MenuItems gives the tree with decoded labels, and
 * MenuRevision counts the changes that show.
 */
#include "platform/window_menu.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/sjis.h"

TEST(WindowMenu, ChoicesWaitUntilAsked) {
  ASSERT_EQ(AddMenuItem_Name("", Gbk("结束")), 0);
  ASSERT_EQ(AddMenuItem_Name(Gbk("结束"), Gbk("游戏结束")), 0);
  ASSERT_EQ(AddMenuItem_Name("", Gbk("保存")), 0);
  ASSERT_EQ(AddMenuItem_Name("", Sjis("最大化")), 0);
  // A name already present is refused, and so is a parent that does not exist.
  EXPECT_EQ(AddMenuItem_Name("", Gbk("保存")), -1);
  EXPECT_EQ(AddMenuItem_Name("nothing", "x"), -1);

  EXPECT_FALSE(ChooseMenuItem(Gbk("结束")));  // it opens a submenu
  EXPECT_TRUE(ChooseMenuItem(Gbk("游戏结束")));
  EXPECT_TRUE(ChooseMenuItemByLabel("最大化"));
  // Only chosen items report 1: 保存 was never chosen, 最大化 reads 1 once and then 0 because the read
  // clears it, and an unknown name reads -1.
  EXPECT_EQ(CheckMenuItemSelect_Name(Gbk("保存")), 0);
  EXPECT_EQ(CheckMenuItemSelect_Name(Sjis("最大化")), 1);
  EXPECT_EQ(CheckMenuItemSelect_Name(Sjis("最大化")), 0);
  EXPECT_EQ(CheckMenuItemSelect_Name("nothing"), -1);

  // A greyed item cannot be chosen; greying an unknown name reports -1.
  EXPECT_EQ(SetMenuItemEnable_Name(Gbk("保存"), false), 0);
  EXPECT_FALSE(ChooseMenuItemByLabel("保存"));
  EXPECT_EQ(SetMenuItemEnable_Name("nothing", false), -1);

  EXPECT_EQ(DeleteMenuItem_Name(Gbk("结束")), 0);  // with its submenu and its pending choice
  EXPECT_EQ(CheckMenuItemSelect_Name(Gbk("游戏结束")), -1);
  EXPECT_EQ(DeleteMenuItem_Name(Gbk("结束")), -1);

  // Two top-level items remain, and their labels come back decoded to UTF-8 whatever code page the
  // name was written in.
  std::vector<MenuItemView> items = MenuItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].label, "保存");
  EXPECT_FALSE(items[0].enabled);
  EXPECT_EQ(items[1].label, "最大化");
  ClearMenu();
  EXPECT_TRUE(MenuItems().empty());
}

TEST(WindowMenu, LabelsDecodeInTheirCodePage) {
  // GBK labels and Shift-JIS labels both decode to the same UTF-8 text, and plain ASCII passes
  // through unchanged.
  for (const char* label : {"结束", "游戏结束", "返回标题", "回想结束", "载入", "设定"})
    EXPECT_EQ(MenuLabelToUtf8(Gbk(label)), label);
  for (const char* label : {"標準サイズ", "最大化", "ウィンドウ"})
    EXPECT_EQ(MenuLabelToUtf8(Sjis(label)), label);
  EXPECT_EQ(MenuLabelToUtf8("Save"), "Save");
}

TEST(WindowMenu, SubmenusShowUnderTheirParent) {
  AddMenuItem_Name("", Gbk("结束"));
  AddMenuItem_Name(Gbk("结束"), Gbk("返回标题"));
  AddMenuItem_Name(Gbk("结束"), Gbk("游戏结束"));
  std::vector<MenuItemView> items = MenuItems();
  ASSERT_EQ(items.size(), 1u);
  ASSERT_EQ(items[0].children.size(), 2u);
  EXPECT_EQ(items[0].children[1].label, "游戏结束");
  // A child view carries both its decoded label and its raw name as it was added.
  EXPECT_EQ(items[0].children[1].name, Gbk("游戏结束"));
}

// As a window's menu: an item under a greyed parent is out of reach, and while the whole menu is
// off so is every item, which gets its own state back when the menu is on again.
TEST(WindowMenu, AGreyedParentOrAGreyedMenuRefusesTheChoice) {
  AddMenuItem_Name("", Gbk("结束"));
  AddMenuItem_Name(Gbk("结束"), Gbk("游戏结束"));
  AddMenuItem_Name("", Gbk("保存"));
  AddMenuItem_Name("", Sjis("最大化"));
  SetMenuItemEnable_Name(Gbk("保存"), false);
  SetMenuItemEnable_Name(Gbk("结束"), false);
  // With the parent greyed, the child refuses both ways of choosing it, even though its own
  // enabled flag stays true.
  EXPECT_FALSE(ChooseMenuItem(Gbk("游戏结束")));
  EXPECT_FALSE(ChooseMenuItemByLabel("游戏结束"));
  EXPECT_TRUE(MenuItems()[0].children[0].enabled) << "its own state";

  SetMenuItemEnable_Name(Gbk("结束"), true);
  SetMenuEnable(false);
  // With the whole menu off, every top-level item reports disabled and every choice is refused.
  for (const MenuItemView& item : MenuItems()) EXPECT_FALSE(item.enabled) << item.label;
  EXPECT_FALSE(ChooseMenuItemByLabel("游戏结束"));
  EXPECT_FALSE(ChooseMenuItemByLabel("最大化"));

  SetMenuEnable(true);
  std::vector<MenuItemView> items = MenuItems();
  // Back on, 结束 shows enabled again, while 保存 keeps the greyed state set on it earlier.
  EXPECT_TRUE(items[0].enabled);
  EXPECT_FALSE(items[1].enabled);
  EXPECT_TRUE(ChooseMenuItemByLabel("游戏结束"));
  EXPECT_EQ(CheckMenuItemSelect_Name(Gbk("游戏结束")), 1);

  // The menu is left off before ClearMenu so the next check shows that clearing resets that flag
  // too.
  SetMenuEnable(false);
  ClearMenu();
  AddMenuItem_Name("", Sjis("最大化"));
  EXPECT_TRUE(ChooseMenuItemByLabel("最大化")) << "a cleared menu is on";
}

// The strip takes the menu again only when its revision moves: every change that shows moves it,
// and a call that changes nothing does not.
TEST(WindowMenu, TheRevisionMovesWithEveryChangeThatShows) {
  AddMenuItem_Name("", "FILE");
  struct Step {
    const char* what;
    std::function<void()> call;
    bool moves;
  };
  const Step steps[] = {
      {"an item added", [] { AddMenuItem_Name("FILE", "SAVE"); }, true},
      {"a name taken", [] { AddMenuItem_Name("", "SAVE"); }, false},
      {"an item greyed", [] { SetMenuItemEnable_Name("SAVE", false); }, true},
      {"greyed again", [] { SetMenuItemEnable_Name("SAVE", false); }, false},
      {"no such item", [] { SetMenuItemEnable_Name("LOAD", false); }, false},
      {"the menu greyed", [] { SetMenuEnable(false); }, true},
      {"greyed again", [] { SetMenuEnable(false); }, false},
      {"the menu back", [] { SetMenuEnable(true); }, true},
      {"a choice", [] { ChooseMenuItem("FILE"); }, false},
      {"a check", [] { CheckMenuItemSelect_Name("SAVE"); }, false},
      {"an item deleted", [] { DeleteMenuItem_Name("SAVE"); }, true},
      {"nothing to delete", [] { DeleteMenuItem_Name("SAVE"); }, false},
      {"the menu cleared", [] { ClearMenu(); }, true},
  };
  for (const Step& step : steps) {
    const uint64_t before = MenuRevision();
    step.call();
    // Each step is judged only by whether the revision changed, not by how far it moved.
    EXPECT_EQ(MenuRevision() != before, step.moves) << step.what;
  }
}
