/*
 * Implements MenuStrip's hit tests, layout and state changes. Each event first calls Refresh and
 * then maps the position or key onto hot_, open_, row_ and the keyboard flag. Layout is recomputed
 * on demand from cached label widths. Items sit side by side from x 0, each as wide as its label
 * plus padding on both sides. A drop-down's rows stack under its item at the item's x, all as wide
 * as the widest row.
 */
#include "platform/backend/menu_strip.h"

#include <algorithm>

#include "platform/key_codes.h"

namespace {

// Greyed items and items without children open no list.
bool OpensList(const MenuItemView& item) {
  return item.enabled && !item.children.empty();
}

}  // namespace

void MenuStrip::Refresh() {
  if (revision_ == MenuRevision()) return;
  revision_ = MenuRevision();
  items_ = MenuItems();
  // Widths are rebuilt for the labels now present, reusing known ones and measuring only new ones;
  // labels that left the menu are forgotten.
  std::unordered_map<std::string, int> widths;
  auto keep = [&](const std::string& label) {
    if (widths.contains(label)) return;
    auto known = widths_.find(label);
    widths.emplace(label, known != widths_.end() ? known->second : measure_(label));
  };
  for (const MenuItemView& item : items_) {
    keep(item.label);
    for (const MenuItemView& child : item.children) keep(child.label);
  }
  widths_ = std::move(widths);
  int count = static_cast<int>(items_.size());
  // Indices past the new item count are dropped. An open list also closes if its item became
  // greyed or lost its children.
  if (hot_ >= count) hot_ = -1;
  if (open_ >= count || (open_ >= 0 && !OpensList(items_[static_cast<size_t>(open_)]))) {
    open_ = -1;
    row_ = -1;
  }
  if (items_.empty()) keyboard_ = false;
}

bool MenuStrip::Active() const {
  return keyboard_ || open_ >= 0;
}

void MenuStrip::Close() {
  hot_ = open_ = row_ = -1;
  keyboard_ = false;
}

MenuStrip::Cell MenuStrip::ItemCell(int index) const {
  int x = 0;
  // Example with labels 30 and 50 pixels wide: item 0 sits at x 0 with width 50, and item 1 at x
  // 50 with width 70.
  for (int i = 0; i < index; ++i) x += Width(items_[static_cast<size_t>(i)].label) + 2 * kPadding;
  const MenuItemView& item = items_[static_cast<size_t>(index)];
  return {
      x, 0, Width(item.label) + 2 * kPadding, kRowHeight, item.label, item.enabled, index == hot_};
}

int MenuStrip::DropWidth() const {
  int width = 0;
  for (const MenuItemView& child : items_[static_cast<size_t>(open_)].children)
    width = std::max(width, Width(child.label) + 2 * kPadding);
  return width;
}

MenuStrip::Cell MenuStrip::RowCell(int row) const {
  const MenuItemView& child = items_[static_cast<size_t>(open_)].children[static_cast<size_t>(row)];
  // Row r sits at y 22*(r+1), so the first row lies directly under the band.
  return {ItemCell(open_).x, kRowHeight * (row + 1), DropWidth(), kRowHeight,
          child.label,       child.enabled,          row == row_};
}

int MenuStrip::ItemAt(int x, int y) const {
  if (!InBand(y)) return -1;
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    Cell cell = ItemCell(i);
    if (x >= cell.x && x < cell.x + cell.width) return i;
  }
  return -1;
}

int MenuStrip::RowAt(int x, int y) const {
  if (open_ < 0) return -1;
  int rows = static_cast<int>(items_[static_cast<size_t>(open_)].children.size());
  for (int row = 0; row < rows; ++row) {
    Cell cell = RowCell(row);
    if (x >= cell.x && x < cell.x + cell.width && y >= cell.y && y < cell.y + cell.height)
      return row;
  }
  return -1;
}

std::vector<MenuStrip::Cell> MenuStrip::Cells() const {
  std::vector<Cell> cells;
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) cells.push_back(ItemCell(i));
  if (open_ >= 0) {
    int rows = static_cast<int>(items_[static_cast<size_t>(open_)].children.size());
    for (int row = 0; row < rows; ++row) cells.push_back(RowCell(row));
  }
  return cells;
}

void MenuStrip::Choose(const MenuItemView& item) {
  if (!item.enabled) return;
  ChooseMenuItem(item.name);
  Close();
}

void MenuStrip::Open(int index) {
  hot_ = index;
  bool has_list = index >= 0 && OpensList(items_[static_cast<size_t>(index)]);
  open_ = has_list ? index : -1;
  row_ = -1;
}

void MenuStrip::MoveRow(int step) {
  if (open_ < 0) return;
  int rows = static_cast<int>(items_[static_cast<size_t>(open_)].children.size());
  if (rows == 0) return;
  // Wraps around: with 3 rows and row_ 0, a step of -1 gives (0-1+3)%3 = 2. With no row
  // highlighted, Down picks the first row and Up the last.
  row_ = row_ < 0 ? (step > 0 ? 0 : rows - 1) : (row_ + step + rows) % rows;
}

void MenuStrip::ToggleKeyboard() {
  // Turning keyboard mode off closes everything; turning it on highlights the first item, which
  // Key ensures exists.
  bool was_on = keyboard_;
  Close();
  keyboard_ = !was_on;
  if (keyboard_) hot_ = 0;
}

bool MenuStrip::MouseMoved(int x, int y) {
  Refresh();
  int item = ItemAt(x, y);
  int row = RowAt(x, y);
  if (item >= 0) {
    // While a list is open, hovering another item switches to that item's list.
    if (open_ >= 0 && item != open_) Open(item);
    hot_ = item;
  } else if (!keyboard_ && open_ < 0) {
    hot_ = -1;
  }
  // row_ becomes -1 whenever the pointer is off the open list's rows.
  if (open_ >= 0) row_ = row;
  // An open list holds the pointer, as a window's menu does.
  return InBand(y) || open_ >= 0;
}

bool MenuStrip::MouseButton(int x, int y, bool down) {
  Refresh();
  int item = ItemAt(x, y);
  int row = RowAt(x, y);
  bool on_menu = InBand(y) || row >= 0;
  // Releases only report whether the pointer is over the menu; every action happens on press.
  if (!down) return on_menu;
  if (row >= 0) {
    Choose(items_[static_cast<size_t>(open_)].children[static_cast<size_t>(row)]);
    return true;
  }
  if (item >= 0) {
    const MenuItemView& chosen = items_[static_cast<size_t>(item)];
    if (chosen.children.empty()) {
      Choose(chosen);
    } else {
      // Clicking the item whose list is open closes that list but keeps the item highlighted.
      Open(open_ == item ? -1 : item);
      hot_ = item;
    }
    return true;
  }
  // A press in the band that hits no item also closes the menu.
  if (on_menu || open_ >= 0 || keyboard_) {
    Close();  // a click away from an open menu only closes it
    return true;
  }
  return false;
}

bool MenuStrip::Key(int code, bool down) {
  Refresh();
  bool alt = code == kKeyLeftAlt || code == kKeyRightAlt;
  if (!down) {
    // Alt toggles keyboard mode on its release only if no other key went down since its press,
    // because any other press clears alt_alone_ below.
    if (alt && alt_alone_ && !items_.empty()) ToggleKeyboard();
    alt_alone_ = false;
    return false;
  }
  alt_alone_ = alt;
  if (alt || items_.empty()) return false;
  if (code == kKeyF10) {
    ToggleKeyboard();
    return true;
  }
  // Keys reach the game unless the strip already has the keyboard or shows a list.
  if (!keyboard_ && open_ < 0) return false;
  keyboard_ = true;
  // Refresh may have reset hot_ to -1, so the first item is taken.
  if (hot_ < 0) hot_ = 0;
  int count = static_cast<int>(items_.size());
  const MenuItemView& hot = items_[static_cast<size_t>(hot_)];
  switch (code) {
    case kKeyLeft:
    case kKeyRight: {
      // With 4 items, Left from item 0 gives (0+3)%4 = 3.
      int next = (hot_ + (code == kKeyRight ? 1 : count - 1)) % count;
      if (open_ >= 0)
        Open(next);
      else
        hot_ = next;
      break;
    }
    case kKeyDown:
      // Opens the hot item's list first; an item with no list leaves the row unchanged.
      if (open_ < 0) Open(hot_);
      if (open_ >= 0) MoveRow(1);
      break;
    case kKeyUp:
      if (open_ >= 0) MoveRow(-1);
      break;
    case kKeyReturn:
    case kKeyPadEnter:
    case kKeySpace:
      if (open_ >= 0 && row_ >= 0) {
        Choose(hot.children[static_cast<size_t>(row_)]);
      } else if (hot.children.empty()) {
        Choose(hot);
      } else {
        // Enter on an item with a list opens it and highlights its first row.
        Open(hot_);
        MoveRow(1);
      }
      break;
    case kKeyEscape:
      // The first Escape closes an open list and keeps the item highlighted; the next one leaves
      // keyboard mode.
      if (open_ < 0) {
        Close();
      } else {
        int keep = hot_;
        Open(-1);
        hot_ = keep;
      }
      break;
    default:
      break;
  }
  // While the strip is active it takes every key, including keys it does nothing with.
  return true;
}
