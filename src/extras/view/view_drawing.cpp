/*
 * Draws a view page each frame over the page's base graph. DrawView counts frames for the pulse
 * effect and hands the character viewer to its own drawer. Otherwise it draws counts and caption
 * for gallery and replay pages, then either the picture viewer or the selector track, entry
 * highlights, buttons, tabs and the music room pulse. Highlights fade through per-item counters
 * kept in gViewScreen, and DrawViewDigits renders numbers from a strip of ten stacked digit cells.
 */
#include <algorithm>
#include <cstdio>

#include "common/screen_origin.h"
#include "extras/view/view_screen.h"
#include "extras/view/viewer_branches.h"
#include "platform/draw.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/wady_player.h"

namespace {

constexpr int kEntryFadeStep = 1;
constexpr int kButtonFadeStep = 2;
constexpr int kPulsePeriod = 64;

void SetAlpha(int alpha) {
  // The cap keeps values such as fade * 16 within the 0..255 blend range.
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, std::min(alpha, 255));
}

// The rectangle of `graph` at the same place of the screen.
void DrawPart(const ViewRect& rect, int graph) {
  // Source and destination use the same offsets, so the graph must be laid out like the screen it
  // covers.
  DrawRectGraph(gScreenOriginX + rect.x1, gScreenOriginY + rect.y1, rect.x1, rect.y1,
                rect.x2 - rect.x1, rect.y2 - rect.y1, graph, 1);
}

// A highlight: full while hovered, else fading by `step` a frame (at once with FADETYPE).
void DrawHighlight(const ViewRect& rect, bool hovered, int32_t& fade, int step, int graph) {
  if (hovered) fade = kFullFade;
  if (fade <= 0) return;
  // An unhovered highlight is drawn at 16 alpha per fade unit: fade 10 gives alpha 160.
  SetAlpha(hovered ? 255 : fade * 16);
  DrawPart(rect, graph);
  if (hovered) return;
  // Each unhovered drawn frame lowers the counter by step, clamped at 0, so buttons fade twice as
  // fast as entries.
  fade = gViewPage.fade_type != 0 ? 0 : std::max(fade - step, 0);
}

ViewRect EntryRect(int n) {
  const ViewPage& page = gViewPage;
  const ViewPoint& at = page.entry_positions[static_cast<size_t>(n)];
  return {at.x, at.y, at.x + page.thumb_width, at.y + page.thumb_height};
}

void DrawCounts() {
  const ViewPage& page = gViewPage;
  if (page.percent_position.x <= 0 || page.percent_name == "100") return;
  if (!page.total_position.IsSet()) {
    // The percentage is truncated: 2 of 3 seen shows 66, and an empty page shows 0 rather than
    // dividing by zero.
    int percent = page.total == 0 ? 0 : page.seen * 100 / page.total;
    DrawViewDigits(percent, 3, page.percent_position.x, page.percent_position.y);
    return;
  }
  // Both numbers use the width of the total's digits: with 250 pictures, 7 seen is drawn
  // right-aligned in three columns.
  int digits = page.total >= 1000 ? 4 : (page.total >= 100 ? 3 : (page.total >= 10 ? 2 : 1));
  DrawViewDigits(page.seen, digits, page.percent_position.x, page.percent_position.y);
  DrawViewDigits(page.total, digits, page.total_position.x, page.total_position.y);
}

void DrawEntries(int highlight) {
  ViewScreen& screen = gViewScreen;
  for (int n = 0; n < kViewEntries; ++n) {
    DrawHighlight(EntryRect(n), screen.hovered == n + 1, screen.entry_fade[static_cast<size_t>(n)],
                  kEntryFadeStep, highlight);
  }
}

void DrawButtonsAndTabs(int highlight) {
  const ViewPage& page = gViewPage;
  ViewScreen& screen = gViewScreen;
  for (int row = 0; row < kViewButtonRows; ++row) {
    const ViewRect& rect = page.buttons[static_cast<size_t>(row)];
    if (!rect.IsSet()) continue;
    DrawHighlight(rect, screen.hovered == kHitFirstButton + row,
                  screen.button_fade[static_cast<size_t>(row)], kButtonFadeStep, highlight);
  }
  for (int n = 1; n <= kViewPageTabs; ++n) {
    const ViewRect& rect = page.page_tabs[static_cast<size_t>(n - 1)];
    if (!rect.IsSet()) continue;
    // The current set's tab is lit solidly, and its hover highlight is drawn on top.
    if (n - 1 == page.current_set) {
      SetAlpha(255);
      DrawPart(rect, screen.lit.graph);
    }
    DrawHighlight(rect, screen.hovered == kHitFirstPageTab + n,
                  screen.page_tab_fade[static_cast<size_t>(n - 1)], kButtonFadeStep, highlight);
  }
  for (int d = 0; d < kViewTabs; ++d) {
    const ViewRect& rect = page.common.view_tabs[static_cast<size_t>(d)];
    if (!rect.IsSet()) continue;
    // The tab of the open view is drawn solidly with the highlight graph.
    if (d == page.view) {
      SetAlpha(255);
      DrawPart(rect, highlight);
    }
    DrawHighlight(rect, screen.hovered == kHitFirstViewTab + d,
                  screen.view_tab_fade[static_cast<size_t>(d)], kButtonFadeStep, highlight);
  }
}

// The music room's current track and its PLAY or PAUSE button pulse over 64 frames.
void DrawMusicPulse() {
  const ViewPage& page = gViewPage;
  const ViewScreen& screen = gViewScreen;
  int32_t track = gSystemVariables[SysCurrentBgm];
  if (track < 1 || track > page.entry_count) return;
  // A triangle wave over 64 frames: counter 40 folds to v = 23, alpha 184, and the peak v = 31
  // gives alpha 248.
  int v = screen.frame_counter % kPulsePeriod;
  if (v >= kPulsePeriod / 2) v = kPulsePeriod - 1 - v;
  SetAlpha(8 * v);
  DrawPart(EntryRect(track - 1), screen.lit.graph);
  // Stream state 1 lights PLAY and state 2 lights PAUSE; any other state lights neither.
  if (gBgmStreamState == 1) DrawPart(page.buttons[kRowPlay], screen.lit.graph);
  if (gBgmStreamState == 2) DrawPart(page.buttons[kRowPause], screen.lit.graph);
}

void DrawSelectorTrack() {
  const ViewCommonKeys& common = gViewPage.common;
  int track = gViewScreen.current_track;
  // A track is drawn only when TRACKS was read and the current track lies within 1..kViewTracks.
  if (common.track_count == 0 || track < 1 || track > kViewTracks) return;
  DrawGraph(gScreenOriginX + common.track_position.x, gScreenOriginY + common.track_position.y,
            common.track_graphs[static_cast<size_t>(track - 1)], 1);
}

}  // namespace

void DrawView() {
  ViewScreen& screen = gViewScreen;
  const ViewPage& page = gViewPage;
  ++screen.frame_counter;
  if (page.type == kViewCharacterViewer) {
    DrawCharacterViewer();
    return;
  }
  SetAlpha(255);
  DrawGraph(gScreenOriginX, gScreenOriginY, screen.base.graph, 0);
  bool counted = page.type == kViewGallery || page.type == kViewReplay;
  if (counted) DrawCounts();
  if (counted && page.caption_position.x != 0) {
    DrawGraph(gScreenOriginX + page.caption_position.x, gScreenOriginY + page.caption_position.y,
              screen.caption.graph, 1);
  }
  // While the picture viewer is open, it replaces the selector, entries, buttons and tabs.
  if (PictureViewerOpen()) {
    DrawPictureViewer();
  } else {
    // A second highlight graph, when its handle is not -1, is used in place of the lit one.
    int highlight = screen.lit2.graph != -1 ? screen.lit2.graph : screen.lit.graph;
    DrawSelectorTrack();
    DrawEntries(highlight);
    DrawButtonsAndTabs(highlight);
    if (page.type == kViewMusicRoom) DrawMusicPulse();
  }
  // Alpha is reset to opaque for whatever draws next.
  SetAlpha(255);
}

void DrawViewDigits(int n, int d, int x, int y) {
  const ViewPage& page = gViewPage;
  // A width outside 1..4 becomes 3.
  if (d < 1 || d > 4) d = 3;
  char text[16];
  // %*d right-aligns n in a d-wide field padded with spaces, which are skipped below but keep
  // their columns. For n = 7 and d = 3, the 7 lands at x + 2 * digit_width. A longer number
  // overflows the field, and a minus sign is not drawn.
  std::snprintf(text, sizeof text, "%*d", d, n);
  for (int i = 0; text[i] != '\0'; ++i) {
    if (text[i] < '0' || text[i] > '9') continue;
    // Digit k is the k-th cell of the strip, k * digit_height pixels down.
    DrawRectGraph(gScreenOriginX + x + i * page.digit_width, gScreenOriginY + y, 0,
                  (text[i] - '0') * page.digit_height, page.digit_width, page.digit_height,
                  gViewScreen.digit_graph, 1);
  }
}
