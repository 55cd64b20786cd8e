#pragma once

#include <cstdint>

#include "core/config/game_config.h"

// Where the save/load screen's parts lie, from the save-screen cells of the configuration record.

struct ScreenRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;  // exclusive
  int32_t bottom = 0;
  bool Holds(int32_t x, int32_t y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
};

inline constexpr int32_t kMaxSavePages = kSavePageLimit;
inline constexpr int CfgSavePanelWidth = 112;
inline constexpr int CfgSavePanelHeight = 113;

// The pages shown: the configured count, at most 20 and at most 200 / slots per page, at least 1.
int32_t SavePageCount();
// True when the configured page count was more than SavePageCount.
bool SavePagesLimited();
// The slot panel i of a page shows, 0 past slot 200.
int SlotOfPanel(int32_t page, int panel);
int PanelCount();
ScreenRect PanelRect(int panel);
ScreenRect TabRect(int tab);
ScreenRect ButtonRect(int32_t button);
// Whether button 21..28 is offered by the cells and saving control S0.
bool ButtonOffered(int32_t button);
// Pages of the quick-save and auto-save rings (0-based), where nothing is saved by hand.
bool IsRingPage(int32_t page);
