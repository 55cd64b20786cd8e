#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/window_menu.h"

// The window menu as the SDL backend shows it: a strip over the top of the picture that appears
// when the pointer touches the top edge or when Alt (pressed and released alone) or F10 gives it
// the keyboard, with one drop-down list per item that has a submenu. Positions are window pixels.
class MenuStrip {
 public:
  // Width in pixels of a UTF-8 label.
  using Measure = std::function<int(const std::string& label)>;
  explicit MenuStrip(Measure measure) : measure_(std::move(measure)) {}

  static constexpr int kRowHeight = 22;
  static constexpr int kPadding = 10;

  // Each returns true when the strip took the event, which the game then does not see.
  bool MouseMoved(int x, int y);
  bool MouseButton(int x, int y, bool down);
  bool Key(int code, bool down);

  bool Visible() const;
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
  int ItemAt(int x, int y) const;
  int RowAt(int x, int y) const;
  Cell ItemCell(int index) const;
  Cell RowCell(int row) const;
  int DropWidth() const;
  void Refresh();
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
  bool pointer_in_ = false;
  bool alt_alone_ = false;
};
