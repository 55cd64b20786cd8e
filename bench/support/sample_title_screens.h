#pragma once

#include <string>
#include <vector>

// The screens of the sample title a player waits for, each with the route that opens it as the
// player opens it (scripted input) and the budgets it is held to.
struct SampleTitleScreen {
  const char* name;
  std::string input;
  // The frame of the input that opens it; 0 for the start; -1 when the script opens it.
  int event_frame;
  // True once the screen is in front, read from the engine's state after a frame.
  bool (*open)();
  // Budgets, 0 where none applies: CPU from the opening input to the end of the screen's first
  // frame, and peak resident memory over the page it opened from.
  double open_budget_ms;
  double over_page_budget_mb;
};

// Title, story page, save/load, settings, backlog list, extras, battle, staff roll and the movie
// background, in that order.
std::vector<SampleTitleScreen> SampleTitleScreens();
