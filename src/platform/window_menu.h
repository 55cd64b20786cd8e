#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The window menu: items named by their labels in the engine's code pages (Shift-JIS, or GBK for
// some), each with an enabled flag; a choice of the player waits in a queue until the engine asks
// for it. The SDL backend draws it as a strip over the picture; headless runs choose items with the
// `menu` verb.

// Adds `name` under the item `parent` (empty: at the top). 0, or -1 when the parent is missing or
// the name is taken.
int AddMenuItem_Name(std::string_view parent, std::string_view name);
// Removes the item and everything under it. 0, or -1 when there is no such item.
int DeleteMenuItem_Name(std::string_view name);
int SetMenuItemEnable_Name(std::string_view name, bool enable);
// Off greys the whole menu; on gives every item back its own state.
void SetMenuEnable(bool enable);
// 1 when the item was chosen since the last call (the choice is used up), 0 when not, -1 when there
// is no such item.
int CheckMenuItemSelect_Name(std::string_view name);
// Removes every item and turns the whole menu on.
void ClearMenu();

struct MenuItemView {
  std::string name;     // as the engine gave it
  std::string label;    // UTF-8, for display
  bool enabled = true;  // its own state, off while the whole menu is
  std::vector<MenuItemView> children;
};
// The menu as it stands, top-level items in order.
std::vector<MenuItemView> MenuItems();
// Moves on whenever MenuItems would give another answer, so a view of the menu is made again
// only then.
uint64_t MenuRevision();
// The player's choice of an item that has no submenu. False when it, or an item it lies under,
// is missing or disabled.
bool ChooseMenuItem(std::string_view name);
// The same, by the UTF-8 label.
bool ChooseMenuItemByLabel(std::string_view label);
// Display form of a label: GBK when every character is a GB2312 pair, else Shift-JIS.
std::string MenuLabelToUtf8(std::string_view name);
