#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/image_pair.h"

// The character viewer's pictures, by their place in its image table.
enum CharacterViewerImage : int {
  kCvLeft,
  kCvItem,
  kCvRight,
  kCvHide,
  kCvBack,
  kCvLeftOn,
  kCvItemOn,
  kCvRightOn,
  kCvHideOn,
  kCvBackOn,
  kCvPanel,
  kCvAxisLeft,
  kCvAxisCentre,
  kCvAxisRight,
  kCvAxisLeftOn,
  kCvAxisCentreOn,
  kCvAxisRightOn,
  kCvDark,
  kCvText,
  kCvTextOn,
  kCvTextOnHover,
  kCvTextWindow,
  kCvTextWindowOver,
  kCvNameCanvas,
  kCvHelp,
  kCvHelpOn,
  kCvImageCount
};

// Scroll states of the tall panel.
inline constexpr int32_t kPanelScrollNone = 0;
inline constexpr int32_t kPanelScrollArmed = 5;
inline constexpr int32_t kPanelScrollDragging = 6;

// The four selector rows.
inline constexpr int kSelectorRows = 4;

// Hit codes: each selector row's left and right arrows from kFirstArrowCode, the three standing
// positions from kFirstAxisCode, then the text window's button.
inline constexpr int kFirstArrowCode = 120;
inline constexpr int kFirstAxisCode = 128;
inline constexpr int kTextWindowCode = 131;

struct CharacterViewer {
  // 0 one slot (slot 0); else the edited standing position 1 left, 2 centre, 3 right.
  int32_t axis = 0;
  // Per slot: 0 single, 1..3 the standing positions.
  std::array<int32_t, 4> character{};
  std::array<int32_t, 4> body{};
  std::array<int32_t, 4> face{};
  int32_t background = 0;
  int32_t controls_fade = 0;  // 0..100, follows the hidden state
  int32_t text_window_shown = 0;
  int32_t panel_offset = 0;  // of the tall picture, <= 0
  int32_t panel_height = 0;
  int32_t scroll_state = kPanelScrollNone;
  int32_t drag_start_y = 0;
  std::array<ImagePair, kCvImageCount> images;
  std::array<ImagePair, kSelectorRows> labels;
  std::vector<std::string> message_lines;
};
inline CharacterViewer gCharacterViewer;
