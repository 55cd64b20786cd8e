#pragma once

#include <string>
#include <vector>

// Laying out message text into the page's glyph list: line wrapping with the line-start rule,
// the quote indent, big font, ruby and inline tags.

// Adds the pending text line to the page and lays it out (nothing while an overlay screen is
// open: the line stays pending).
void LayoutMessage();
// The next line: column 0; reaching the line past the window's last marks the page overflowing.
void BreakMessageLine();
// With auto mode on, the auto wait for a text of n bytes: (n / 15 + 5) x (factor + 1) frames.
// Returns n.
int ComputeAutoWait(int n);
// Rebuilds a restored page at once, every glyph opaque in `colour` and every event already
// passed, from a list of lines.
void RelayoutLinesInstant(uint32_t colour, const std::vector<std::string>& lines);
