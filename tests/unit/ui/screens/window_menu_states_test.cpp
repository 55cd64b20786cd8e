/*
 * Builds the window menu from the screen mode, the play state, the save control and the window
 * scale, then checks how UpdateMenuItemStates greys items for a play context and an open overlay
 * screen. Each case sets the globals, calls BuildWindowMenu and, where needed,
 * UpdateMenuItemStates, and compares a flat text form of MenuItems() made by Describe. The update
 * acts on the items the last build made, so every state test builds first.
 */
#include "ui/screens/window_menu_states.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/routing.h"
#include "common/sjis.h"
#include "common/window_menu_names.h"
#include "core/config/library_settings.h"
#include "core/config/registry_settings.h"
#include "core/input/input_globals.h"
#include "platform/window_menu.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/save/save_state.h"
#include "ui/window/quick_buttons.h"

namespace {

// The menu as "label" or "label(off)", children after the top level in brackets.
std::string Describe(const std::vector<MenuItemView>& items) {
  std::string text;
  // Each item is its label, "(off)" when disabled, then its children in brackets, so "结束" with two
  // enabled children reads "结束[返回标题 游戏结束]".
  for (const MenuItemView& item : items) {
    if (!text.empty()) text += " ";
    text += item.label + (item.enabled ? "" : "(off)");
    if (!item.children.empty()) text += "[" + Describe(item.children) + "]";
  }
  return text;
}

// normal_size_shown is the value gNormalSizeItemShown must hold after the build.
struct BuildCase {
  int32_t screen_mode;
  int32_t play_state;  // S1
  int32_t control;     // S0
  double scale;
  std::string menu;
  int32_t normal_size_shown;
};

// Only screen mode 0 gets items. A scale below 1 adds "標準サイズ" and sets the flag, play state 2 adds
// "回想结束" under "结束", and control 3 greys more items while the play state is 1.
TEST(WindowMenuStatesTest, BuildWindowMenuAddsItsItemsInWindowModeOnly) {
  const std::string end = "结束[返回标题 游戏结束]";
  const std::vector<BuildCase> cases = {
      {0, 1, 0, 1.0, end + " 保存 载入 设定 最大化", 0},
      {0, 0, 0, 1.0, end + " 保存(off) 载入 设定 最大化", 0},
      {0, 0, 2, 1.0, end + " 保存(off) 载入(off) 设定 最大化", 0},
      {0, 2, 3, 1.0, "结束[返回标题 游戏结束 回想结束] 保存(off) 载入(off) 设定 最大化", 0},
      {0, 1, 1, 1.0, end + " 保存(off) 载入 设定 最大化", 0},
      {0, 1, 2, 1.0, end + " 保存(off) 载入(off) 设定 最大化", 0},
      {0, 1, 3, 1.0, "结束(off)[返回标题 游戏结束] 保存(off) 载入(off) 设定(off) 最大化", 0},
      {0, 1, 0, 0.75, end + " 保存 载入 设定 標準サイズ 最大化", 1},
      {1, 1, 0, 0.75, "", 0},
      {2, 1, 0, 1.0, "", 0},
  };
  for (const BuildCase& c : cases) {
    // A leftover item added before every build shows that the build replaces the menu; screen
    // modes 1 and 2 end empty rather than holding it.
    AddMenuItem_Name("", Sjis("古い"));
    gScreenMode = c.screen_mode;
    gSystemVariables[SysPlayState] = c.play_state;
    gSystemVariables[SysSaveControl] = c.control;
    gWindowScale = c.scale;
    // The flag starts at 1 so that the cases at scale 1.0 prove the build resets it to 0.
    gNormalSizeItemShown = 1;
    BuildWindowMenu(1);
    EXPECT_EQ(Describe(MenuItems()), c.menu)
        << c.screen_mode << " " << c.play_state << " " << c.control;
    EXPECT_EQ(gNormalSizeItemShown, c.normal_size_shown);
  }
}

TEST(WindowMenuStatesTest, BuildWithZeroOnlyClears) {
  AddMenuItem_Name("", Sjis("古い"));
  // An argument of 0 drops the old items and builds nothing.
  BuildWindowMenu(0);
  EXPECT_TRUE(MenuItems().empty());
}

struct StateCase {
  int32_t control;
  int context;
  int32_t overlay;
  std::string menu;
  int32_t quick_save_disabled;
};

TEST(WindowMenuStatesTest, UpdateMenuItemStatesFollowsTheContextAndSavingControl) {
  const std::string all_on = "结束[返回标题 游戏结束] 保存 载入 设定 最大化";
  const std::vector<StateCase> cases = {
      {0, kMenuNormalPlay, 0, all_on, 0},
      {0, kMenuSelectionTree, 0, "结束[返回标题 游戏结束] 保存(off) 载入 设定 最大化", 1},
      {0, kMenuReplay, 0, "结束[返回标题 游戏结束] 保存(off) 载入(off) 设定 最大化", 1},
      {0, kMenuModal, 0, "结束(off)[返回标题(off) 游戏结束] 保存(off) 载入(off) 设定(off) 最大化",
       1},
      {1, kMenuNormalPlay, 0, "结束[返回标题 游戏结束] 保存(off) 载入 设定 最大化", 1},
      {1, kMenuSelectionTree, 0, "结束[返回标题 游戏结束] 保存(off) 载入 设定 最大化", 1},
      {2, kMenuNormalPlay, 0, "结束[返回标题 游戏结束] 保存(off) 载入(off) 设定 最大化", 1},
      {3, kMenuNormalPlay, 0,
       "结束(off)[返回标题(off) 游戏结束] 保存(off) 载入(off) 设定(off) 最大化", 1},
      {0, kMenuNormalPlay, kOverlaySaveLoad,
       "结束(off)[返回标题(off) 游戏结束(off)] 保存(off) 载入(off) 设定(off) 最大化(off)", 1},
      {0, kMenuNormalPlay, kOverlayBacklogList,
       "结束(off)[返回标题(off) 游戏结束(off)] 保存(off) 载入(off) 设定(off) 最大化(off)", 1},
  };
  // Play state 1 for every case, so only the save control, the context and the overlay vary.
  gSystemVariables[SysPlayState] = 1;
  for (const StateCase& c : cases) {
    // The build runs with control 0 and no overlay so every item starts enabled, and only the
    // case's values, set after it, reach UpdateMenuItemStates.
    gSystemVariables[SysSaveControl] = 0;
    gOverlayScreen = kOverlayNone;
    BuildWindowMenu(1);
    gSystemVariables[SysSaveControl] = c.control;
    gOverlayScreen = c.overlay;
    // A hovered quick button before the update shows that the update always resets it to 0.
    gQuickButtons.hovered = 3;
    UpdateMenuItemStates(c.context);
    EXPECT_EQ(Describe(MenuItems()), c.menu) << c.control << " " << c.context << " " << c.overlay;
    EXPECT_EQ(gQuickSaveDisabled, c.quick_save_disabled);
    EXPECT_EQ(gQuickButtons.hovered, 0);
  }
}

// The staff roll holds "最大化" off: a screen opened and closed meanwhile leaves it so, and a
// menu built while a screen is open (the settings screen changing the mode) is all off.
TEST(WindowMenuStatesTest, AnOverlayScreenGreysTheWholeMenuAndGivesEachItemItsStateBack) {
  const std::string all_off =
      "结束(off)[返回标题(off) 游戏结束(off)] 保存(off) 载入(off) 设定(off) 最大化(off)";
  gSystemVariables[SysPlayState] = 1;
  BuildWindowMenu(1);
  // "最大化" is disabled by hand before the overlay opens, as the staff roll would.
  SetMenuItemEnable_Name(WindowMenuItemNames().maximise, false);
  gOverlayScreen = kOverlaySaveLoad;
  UpdateMenuItemStates(kMenuModal);
  EXPECT_EQ(Describe(MenuItems()), all_off);
  // Once the overlay is gone, each item returns to its state from before it, so "最大化" stays off.
  gOverlayScreen = kOverlayNone;
  UpdateMenuItemStates(kMenuNormalPlay);
  EXPECT_EQ(Describe(MenuItems()), "结束[返回标题 游戏结束] 保存 载入 设定 最大化(off)");

  // A build while the settings screen is open greys every item; the update after it closes enables
  // "最大化" too, since the fresh build never disabled it.
  gOverlayScreen = kOverlaySettings;
  BuildWindowMenu(1);
  EXPECT_EQ(Describe(MenuItems()), all_off);
  gOverlayScreen = kOverlayNone;
  UpdateMenuItemStates(kMenuNormalPlay);
  EXPECT_EQ(Describe(MenuItems()), "结束[返回标题 游戏结束] 保存 载入 设定 最大化");
}

}  // namespace
