#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "sample_title_screens.h"

// Frames a run goes on with the screen open, so that what it loads late is loaded.
constexpr int64_t kScreenSettleFrames = 30;

// When a screen opened in a play and what the player waited for.
struct ScreenOpen {
  int64_t frame = 0;  // the first frame that shows it
  double cpu_ms = 0;  // process CPU from the opening input to the end of that frame
  // The dearest frame while it stays open for kScreenSettleFrames: what it loads late.
  double dearest_frame_ms = 0;
};

// Plays the title in the current folder along the screen's route and ends the play
// kScreenSettleFrames after the screen opened, writing what ScreenOpen holds to `result`. 0 when
// the screen opened and the play ended in order.
int PlayToScreen(const SampleTitleScreen& screen, bool windowed,
                 const std::filesystem::path& result);
std::optional<ScreenOpen> ReadScreenOpen(const std::filesystem::path& result);
