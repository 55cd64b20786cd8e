#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The message page being laid out: its text lines and where the layout stands. A page clear
// resets all of it except the colour, which each text line sets again, and the big-font mode,
// which lasts until a tag changes it.

// The script lines shown on this page, in order.
inline std::vector<std::string> gPageLines;
// The line the text command handed over, laid out at the next LayoutMessage.
inline std::string gPendingText;
// 1-based byte position in the last page line from which layout goes on.
inline int32_t gLayoutCursor = 1;
// Line index on the page (0 at the top) and column in half-width units.
inline int32_t gTextLine = 0;
inline int32_t gTextColumn = 0;
// 0xAARRGGBB of new glyphs; only red, green and blue tint them.
inline uint32_t gTextColour = 0xFFFFFFFFu;
// From the "S", "E" and "F" tags; 0 for none.
inline int32_t gSpeedOverride = 0;
inline int32_t gRevealEffectOverride = 0;
inline int32_t gBigFontMode = 0;
// Reveal delay given to the next glyph.
inline int32_t gRevealDelay = 0;
// How much every countdown falls per frame of the reveal (shared by the page).
inline int32_t gFadeStep = 0;
// 1 once the page has run onto the line past the window's last.
inline int32_t gPageOverflow = 0;
// Line lengths gathered for the auto wait when the configuration says so.
inline int32_t gAutoWaitAccum = 0;
