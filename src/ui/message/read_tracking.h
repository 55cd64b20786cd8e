#pragma once

#include <cstdint>

// The read state (S809) for which the quick buttons were last tested again.
inline int32_t gReadStateShown = 0;

// Text and speaker lines: records the running line of the slot as read, stops skipping at unread
// text or resumes it at read text as the skip setting says, and returns the colour the line's
// glyphs get (S30, or S31 for read text when read colouring is on). A line of a script whose
// read-flag base is negative, or whose flag would fall outside the read flags, is not tracked: it
// counts as read and touches no flag and no skipping.
uint32_t MarkLineRead(int slot);
