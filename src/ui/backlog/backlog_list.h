#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/image_pair.h"

// The backlog list (overlay 2): every stored page as wrapped rows on a canvas, scrolled by the
// wheel, the up and down buttons and a draggable knob, with a replay button beside each row that
// carries a voice and an exit button. gBacklogPosition (backlog.h) counts the view's rows from
// the bottom, 1 showing the newest row last.

// Layout cells of the game configuration, relative to the game screen.
inline constexpr int CfgBacklogBarX = 97;
inline constexpr int CfgBacklogBarY = 98;
inline constexpr int CfgBacklogTrackTop = 99;   // from the bar's y
inline constexpr int CfgBacklogTrackEnd = 100;  // from the bar's y
inline constexpr int CfgBacklogKnobX = 101;     // from the bar's x
inline constexpr int CfgBacklogUpY = 102;       // from the bar's y
inline constexpr int CfgBacklogDownY = 103;     // from the bar's y
inline constexpr int CfgBacklogButtonX = 104;   // from the bar's x
inline constexpr int CfgBacklogCanvasWidth = 105;
inline constexpr int CfgBacklogCanvasHeight = 106;
inline constexpr int CfgBacklogCanvasX = 107;
inline constexpr int CfgBacklogCanvasY = 108;
inline constexpr int CfgBacklogRowPitch = 109;  // 0 reads as 40
inline constexpr int CfgBacklogVoiceX = 110;
inline constexpr int CfgBacklogBlankRows = 111;  // before each page

// Indices of gBacklogParts (system_parts.h).
enum BacklogPart : int {
  kPartBar = 0,
  kPartKnob = 1,
  kPartUp = 2,
  kPartUpHovered = 3,
  kPartDown = 4,
  kPartDownHovered = 5,
  kPartVoice = 6,
  kPartVoiceHovered = 7,
  kPartExit = 8,
  kPartExitHovered = 9,
  kPartRule = 10,
};

// What the pointer is over.
inline constexpr int32_t kBacklogHoverNone = 0;
inline constexpr int32_t kBacklogHoverUp = 1;
inline constexpr int32_t kBacklogHoverDown = 2;
inline constexpr int32_t kBacklogHoverBar = 3;
inline constexpr int32_t kBacklogHoverExit = 4;
inline constexpr int32_t kBacklogHoverFirstVoice = 10;  // + the visible row

inline constexpr int kBacklogRowVoiceCount = 20;

struct PictureSize {
  int width = 0;
  int height = 0;
};

struct BacklogListState {
  ImagePair backdrop;  // the list's own picture (BLOG_DARK's colour or "sys_bl_base")
  ImagePair canvas;    // the visible rows
  ImagePair overlay;   // "sys_bl_om", drawn over the hovered button
  PictureSize button;
  PictureSize knob;
  PictureSize voice_button;
  int32_t visible_rows = 0;  // 0..20
  int32_t hover = kBacklogHoverNone;
  int32_t knob_offset = 0;  // pixels down the track
  bool dragging = false;
};
inline BacklogListState gBacklogList;
inline std::vector<std::string> gBacklogRows;
// The voice each visible row's button replays; empty for none.
inline std::array<std::string, kBacklogRowVoiceCount> gBacklogRowVoices;

// Nothing during the battle (S0 3).
void OpenBacklogList();
void CloseBacklogList();
// The canvas drawn again for the scroll position, the row voices and the knob with it.
void RenderBacklogPage();
// The list's graphs made again from their soft images (the list and a graphics rebuild).
void BuildBacklogListGraphs();

// Drawn over the scene without the message window; every position plus the screen origin.
void DrawBacklogList();

// The overlay's handlers; the pointer is gMouseX, gMouseY and the wheel gWheelDelta.
void HoverBacklogList();
void ClickBacklogList(int buttons);
void ReleaseBacklogList();
void WheelBacklogList();
// While the left button is held on the up or down button: one row a frame.
void TickBacklogList();
