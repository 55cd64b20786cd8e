#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The walk over one text line shared by the paced layout and the instant relayout.

enum class LineEnd {
  kNothing,    // nothing was read
  kCharacter,  // the last thing read was a placed character
  kOther,      // a tag, a break escape or dropped bytes
};

struct LineLayoutRules {
  // Speed 255 in instant_colour, whatever the tags say; a wrap opens the new line under the
  // quote-indent test; events are laid out as already passed, a new page moving the reveal
  // cursor past what came before it. Otherwise glyphs take gTextColour.
  bool instant = false;
  uint32_t instant_colour = 0;
};

// Lays out `line` from byte `start` to its end.
LineEnd LayoutLine(std::string_view line, size_t start, const LineLayoutRules& rules);
