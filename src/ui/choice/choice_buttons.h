#pragma once

#include <array>
#include <cstdint>

#include "common/image_pair.h"
#include "script/choice_table.h"

// The buttons of the choice screen, or the areas of the click map, that the pointer hits.
struct ChoiceButton {
  int32_t x1 = 0;  // hit while x1 <= x < x2 and y1 <= y < y2
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;
  int32_t hover_x = 0;  // click maps: where the hover look lies in its picture
  int32_t hover_y = 0;
  ImagePair text;  // choices: the option text in the normal and the hover colour
  ImagePair hover_text;
};

struct ChoiceButtons {
  int32_t count = 0;
  int32_t hovered = 0;  // 1-based, 0 none
  std::array<ChoiceButton, kMaxChoiceOptions> buttons;
};
inline ChoiceButtons gChoiceButtons;

// The choice table of the current block-nest level; nullptr outside the tables.
ChoiceTable* CurrentChoiceTable();

// A choice block with nothing to pick would wait for ever: it is reported, and the script goes
// on at the block's end, where the pc resting on its first option leads.
void PassOverEmptyChoice(const char* what);
