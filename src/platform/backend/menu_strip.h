#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/window_menu.h"

// The window menu as the SDL backend shows it in window mode: a band of its own above the picture,
// for the pointer, or for the keyboard once Alt (pressed and released alone) or F10 gives it the
// keys, with one drop-down list per item that has a submenu; a greyed item opens no list.
// Positions are window pixels, the band's top row at 0.
class MenuStrip {
 public:
  // Width in pixels of a UTF-8 label.
  using Measure = std::function<int(const std::string& label)>;
  explicit MenuStrip(Measure measure) : measure_(std::move(measure)) {}

  static constexpr int kRowHeight = 22;  // the band's height, and a list row's
  static constexpr int kPadding = 10;

  // Each returns true when the strip took the event, which the game then does not see.
  bool MouseMoved(int x, int y);
  bool MouseButton(int x, int y, bool down);
  bool Key(int code, bool down);

  // Takes the menu as it now stands; the events do so by themselves. The backend refreshes it
  // every frame: a menu that has not changed is not taken again, and only labels new to the
  // strip are measured.
  void Refresh();
  // The strip has the keyboard or shows a list.
  bool Active() const;
  void Close();

  struct Cell {
    int x, y, width, height;
    std::string label;
    bool enabled;
    bool highlighted;
    bool operator==(const Cell&) const = default;
  };
  // The strip's items, then the open drop-down's, in drawing order.
  std::vector<Cell> Cells() const;

 private:
  static bool InBand(int y) { return y >= 0 && y < kRowHeight; }
  int ItemAt(int x, int y) const;
  int RowAt(int x, int y) const;
  Cell ItemCell(int index) const;
  Cell RowCell(int row) const;
  int DropWidth() const;
  int Width(const std::string& label) const { return widths_.at(label); }
  void Choose(const MenuItemView& item);
  void Open(int index);
  void MoveRow(int step);
  void ToggleKeyboard();

  Measure measure_;
  std::vector<MenuItemView> items_;
  int hot_ = -1;   // highlighted strip item
  int open_ = -1;  // strip item whose drop-down is shown
  int row_ = -1;   // highlighted drop-down row
  bool keyboard_ = false;
  bool alt_alone_ = false;
  std::unordered_map<std::string, int> widths_;  // of the labels in items_
  uint64_t revision_ = 0;                        // the menu's, when items_ was taken
};
