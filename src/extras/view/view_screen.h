#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/image_pair.h"
#include "extras/view/view_page.h"

// The extras page screen (scene 5): the page images of the current set, hover highlights that
// fade, the caption, and what a click or the end of a replay comes back to.

inline constexpr int kCaptionWidth = 700;
inline constexpr int kCaptionHeight = 40;
inline constexpr int kFullFade = 16;

// Hit codes.
inline constexpr int kHitFirstButton = 51;   // + row
inline constexpr int kHitFirstViewTab = 70;  // + view
inline constexpr int kHitFirstPageTab = 79;  // + page (1-based)
inline constexpr int kHitFirstCharacter = 120;

struct ViewScreen {
  bool open = false;  // a page is shown; its closing work runs once per opening
  ImagePair base;
  ImagePair lit;
  ImagePair lit2;
  int digit_graph = -1;  // of the page's digit strip
  ImagePair caption;
  int32_t hovered = 0;
  int32_t last_hovered = 0;
  std::array<int32_t, kViewEntries> entry_fade{};
  std::array<int32_t, kViewButtonRows> button_fade{};
  std::array<int32_t, kViewPageTabs> page_tab_fade{};
  std::array<int32_t, kViewTabs> view_tab_fade{};
  int32_t controls_hidden = 0;
  int32_t current_track = 0;  // music room or selector, 0 none
  int32_t frame_counter = 0;  // drives the music room's pulse
};

// Where ReturnToView resumes the script that opened the page.
struct ViewReturnPoint {
  std::string script;
  int32_t pc = 0;
  int32_t block_nest = 0;
  std::string background;
};

extern ViewScreen gViewScreen;
extern ViewReturnPoint gViewReturnPoint;

// VIEWER n, a view tab, the end of a replay: reads the view and, when it opens, shows it over the
// stage with transition 2 and its music.
void OpenView(int view);
// Closes the page (EXIT, right click, the return to script mode, a load, a replay's start).
void LeaveView();

// The page images of the current set, then their graphs.
void BuildViewPage();
// The graphs made from the soft images; also after the graphics rebuild.
void BuildViewGraphs();

// The hit code at (x, y) of the game screen, 0 none.
int HitTestView(int x, int y);
void HandleViewClick(int buttons);
void EndViewScroll();
void HandleViewHover();
void HandleViewWheel();
// NEXT and PREV turn the page without an animation.
void SlideViewPage(int direction);

void DrawView();
// n with d digits (1..4, else 3) from the digit strip, right-aligned, at (x, y).
void DrawViewDigits(int n, int d, int x, int y);
