/*
 * Draws the laid-out page one frame at a time. DrawMessageText walks the glyph list from
 * gRevealCursor: it draws each glyph with the transparency its countdown gives, and it hands each
 * event entry to AdvanceEvent, which stops the walk at the first event still pending, so entries
 * after it are neither drawn nor advanced that frame. Glyph countdowns fall by the shared
 * gFadeStep. A glyph whose countdown lies in 201..255 resets that step to its own fade step.
 * RevealAllGlyphs zeroes every countdown, so the next pass draws each glyph opaque.
 */
#include "ui/message/message_reveal.h"

#include <algorithm>

#include "common/message_state.h"
#include "common/screen_origin.h"
#include "core/config/registry_settings.h"
#include "platform/draw.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/font/glyph_entries.h"
#include "ui/font/hiragana_cache.h"
#include "ui/message/message_page.h"
#include "ui/message/text_events.h"

namespace {

constexpr int kEventTick = 16;  // milliseconds an event countdown falls per frame

int32_t Sys(int cell) {
  return gSystemVariables[cell];
}

int GlyphGraph(int i) {
  int kind = gGlyphEntries.kind[i];
  // Kind 2 and up names a cached hiragana picture at index kind - 2, so an entry made from 0x829F
  // (kind 2) takes cache entry 0.
  if (kind >= 2) return gHiraganaCache.graphs[static_cast<size_t>(kind - 2)];
  return gGlyphEntries.graph[i];
}

// The glyph with c (0 opaque .. 255 not yet started) of its reveal effect at (x, y).
void DrawRevealingGlyph(int graph, int effect, int c, int x, int y) {
  int w = gFontMetrics.cell_width;
  int h = gFontMetrics.cell_height;
  int k = 0;
  // With h 24 and c 128, effect 1 gives d 12: the top half of the picture is drawn in the cell's
  // lower half. Effect 2 crops from the left in the same way. Effects 3..6 scale the picture about
  // the cell's centre instead.
  switch (effect) {
    case 0:
      DrawGraph(x, y, graph, 1);
      return;
    case 1: {
      int d = h * c / 255;
      DrawRectGraph(x, y + d, 0, 0, w, h - d, graph, 1);
      return;
    }
    case 2: {
      int d = w * c / 255;
      DrawRectGraph(x, y, d, 0, w - d, h, graph, 1);
      return;
    }
    case 3:
      k = 255 - c;
      break;
    case 4:
    case 5:
    case 6:
      k = (effect - 3) * c + 255;
      break;
    default:
      return;
  }
  // Effect 4 at c 255 gives k 510, so with w 24 hw is 24: a 48-wide box, twice the cell, shrinking
  // to the cell as c falls to 0. Effect 3 grows from nothing.
  int hw = k * w / 255 / 2;
  int hh = k * h / 255 / 2;
  DrawExtendGraph(x + w / 2 - hw, y + h / 2 - hh, x + w / 2 + hw, y + h / 2 + hh, graph, 1);
}

void DrawGlyph(int i, int c, int text_alpha) {
  uint32_t colour = static_cast<uint32_t>(gGlyphEntries.colour[i]);
  SetDrawBright(colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF);
  // c 255 draws fully transparent. c 0 with text_alpha 200 draws at alpha 200.
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, (255 - c) * text_alpha / 255);
  int x = gScreenOriginX + Sys(SysWindowX) + Sys(SysTextOffsetX) + gGlyphEntries.x[i];
  int y = gScreenOriginY + Sys(SysWindowY) + Sys(SysTextOffsetY) + gGlyphEntries.y[i];
  int line = gGlyphEntries.line[i];
  if (gPageOverflow && line != 0) {
    y = (line - 1) * (Sys(SysLineHeight) - 8) + gScreenOriginY + Sys(SysWindowY) +
        Sys(SysTextOffsetY) + 4;
  }
  int effect = gGlyphEntries.reveal_effect[i];
  // An entry effect of 0 falls back to the system cell's effect.
  if (effect == 0) effect = Sys(SysRevealEffect);
  DrawRevealingGlyph(GlyphGraph(i), effect, c, x, y);
}

// A glyph's countdown falls by the page's fade step; its c (0 opaque .. 255) comes back.
int AdvanceGlyph(int i, bool& busy) {
  int32_t& countdown = gGlyphEntries.countdown[i];
  // A countdown at or below 0 means the glyph is already shown: it is drawn opaque and does not
  // count as busy.
  if (countdown <= 0) return 0;
  countdown -= gFadeStep;
  if (countdown <= 0) {
    countdown = 0;
    return 0;
  }
  busy = true;
  // The glyph about to appear sets the pace for the whole page. A countdown above 255 is clamped
  // to 255, so a glyph not yet started is drawn fully transparent.
  if (countdown >= 201 && countdown <= 255) gFadeStep = gGlyphEntries.fade_step[i];
  return std::min(countdown, 255);
}

enum class EventStep { kSkip, kStop };

// An event entry reached by the pass: it counts down and fires; any pending event stops the pass.
EventStep AdvanceEvent(int i, bool& busy) {
  int32_t& countdown = gGlyphEntries.countdown[i];
  if (countdown <= 0) return EventStep::kSkip;
  busy = true;
  // While the entry before still counts down, the event waits and nothing after it is touched.
  if (i > 0 && gGlyphEntries.countdown[i - 1] > 0) return EventStep::kStop;
  // A [W 100] pause runs 100, 84, ... 4, then -12 on its seventh frame, when it fires. When
  // RunTextEvent reports a wait, countdown 1 makes the entry fire again next frame. Every path
  // here returns kStop, so at most one event runs a frame.
  countdown -= kEventTick;
  if (countdown >= 0) return EventStep::kStop;
  countdown = 0;
  if (RunTextEvent(i)) countdown = 1;
  return EventStep::kStop;
}

}  // namespace

void DrawMessageText(int text_alpha) {
  // A step of 0 means no glyph has set one yet, so 100 is used.
  if (gFadeStep == 0) gFadeStep = 100;
  bool busy = false;
  for (int i = std::max(gRevealCursor, 0); i < gGlyphCount; ++i) {
    if (gGlyphEntries.kind[i] == 1) {
      if (AdvanceEvent(i, busy) == EventStep::kStop) break;
      continue;
    }
    DrawGlyph(i, AdvanceGlyph(i, busy), text_alpha);
  }
  SetDrawBright(255, 255, 255);
  if (!busy) gTextState = 0;
}

void RevealAllGlyphs() {
  if (gTextState == 0) return;
  // The count is clamped to the array size so the fill stays inside countdown.
  std::fill_n(gGlyphEntries.countdown.begin(), std::clamp(gGlyphCount, 0, kGlyphEntryCount), 0);
}

void CompleteMessageReveal() {
  if (gTextState == 1) RevealAllGlyphs();
}
