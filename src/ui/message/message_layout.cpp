/*
 * Drives the layout of the message page. LayoutMessage moves the pending text into the page lines,
 * lays out the newest line with LayoutLine from a saved byte cursor, and for a line ending on a
 * character sets the auto wait and breaks the line. gLayoutCursor holds the byte position plus
 * one, so both 0 and 1 mean the line's start. RelayoutLinesInstant rebuilds a page from saved
 * lines with every glyph shown at once.
 */
#include "ui/message/message_layout.h"

#include <algorithm>

#include "common/message_state.h"
#include "common/routing.h"
#include "core/config/game_config.h"
#include "core/config/text_speed.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/font/glyph_entries.h"
#include "ui/message/message_line_layout.h"
#include "ui/message/message_page.h"
#include "ui/message/page_glyphs.h"
#include "ui/window/window_fade.h"

namespace {

int32_t& Sys(int cell) {
  return gSystemVariables[cell];
}

// A new text line joins the page.
void TakePendingText() {
  gPageLines.push_back(std::move(gPendingText));
  gPendingText.clear();
  // Cursor 1 means byte 0 of the new line.
  gLayoutCursor = 1;
  gTextState = 1;
  if (gNamePlateState == 2) {
    gNamePlateState = 0;
    gSpeakerName.clear();
  }
  // At speed 255 the window is marked visible at once, so the fade-in below is not started.
  if (gTextSpeed == 255) Sys(SysWindowVisible) = 1;
  if (Sys(SysWindowVisible) == 0) StartWindowFadeIn(0);
}

// A text line that ended on a character: its auto wait, then the next line, where the click-wait
// icon goes.
void EndTextLine(int cursor) {
  if (gConfig[CfgAutoWaitAccumulates]) {
    // Accumulating mode only adds the byte count here and does not set the wait now.
    gAutoWaitAccum += cursor;
  } else {
    ComputeAutoWait(cursor);
  }
  BreakMessageLine();
  if (gConfig[CfgQuoteIndent]) gTextColumn = 2;
  Sys(SysClickIconX) = 0;
  // The icon goes on the new line, using the same 12-pixel top offset as the glyphs.
  Sys(SysClickIconY) = gTextLine * Sys(SysLineHeight) + 12;
}

}  // namespace

void LayoutMessage() {
  if (gOverlayScreen != kOverlayNone) return;
  // The system auto speed turns auto mode on only when auto mode is off.
  if (Sys(SysAutoSpeed) != 0 && gAutoMode == 0) {
    gAutoMode = Sys(SysAutoSpeed);
    gAutoWait = Sys(SysAutoSpeed);
  }
  if (!gPendingText.empty()) TakePendingText();
  if (gPageLines.empty()) {
    gTextState = 0;
    return;
  }
  const std::string& line = gPageLines.back();
  // For example, a cursor of 0 or 1 gives start 0, and a cursor of 5 gives byte 4.
  size_t start = static_cast<size_t>(std::max(gLayoutCursor, 1) - 1);
  LineEnd end = LayoutLine(line, start, {});
  // The whole line counts as consumed; the max keeps the cursor from moving back when start lies
  // past the end.
  gLayoutCursor = static_cast<int32_t>(std::max(line.size(), start) + 1);
  if (end == LineEnd::kCharacter) EndTextLine(gLayoutCursor);
  gFadeStep = gGlyphEntries.fade_step[0];
}

void BreakMessageLine() {
  ++gTextLine;
  gTextColumn = 0;
  // Only the exact line count sets the flag, so it is set once, on the break that reaches it.
  if (gTextLine == Sys(SysTextLines)) gPageOverflow = 1;
}

int ComputeAutoWait(int n) {
  // For example, n 45 with factor 2 gives (3 + 5) x 3 = 24.
  if (gAutoMode != 0) gAutoWait = (n / 15 + 5) * (gAutoMode + 1);
  return n;
}

void RelayoutLinesInstant(uint32_t colour, const std::vector<std::string>& lines) {
  StartEmptyPage();
  gRevealDelay = 0;
  for (const std::string& line : lines) {
    LineEnd end = LayoutLine(line, 0, {.instant = true, .instant_colour = colour});
    // kOther means the line ended on a tag, a break or a lone lead byte.
    if (end == LineEnd::kOther) gTextState = 0;
    if (end != LineEnd::kCharacter) continue;
    gTextColumn = gConfig[CfgQuoteIndent] ? 2 : 0;
    // The loop stops once the window's line count is reached.
    if (++gTextLine >= Sys(SysTextLines)) break;
  }
}
