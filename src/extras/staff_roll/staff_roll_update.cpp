/*
 * Advances the staff roll in fixed time steps. Each step moves and fades every occupied line slot
 * and cross-fades the two layers by one unit. It raises gStaffRollNeedsLine when the request timer
 * passes the interval.
 */
#include <cstdint>

#include "core/loop/frame_clock.h"
#include "core/loop/frame_loop.h"
#include "extras/staff_roll/staff_roll.h"
#include "extras/staff_roll/staff_roll_state.h"
#include "script/variables.h"

namespace {

constexpr int kFastSteps = 30;
constexpr int32_t kFullAlpha = 255;
// A line fades out over its last pixels: its alpha is twice its height above the top.
constexpr int32_t kFadeOutHeight = 128;
constexpr int32_t kFastModeFlag = 999;

void StepLine(StaffRollLine& line, bool frozen) {
  if (!frozen) line.y -= 1;
  if (line.alpha < kFullAlpha) line.alpha += 2;
  // Near the top the fade-out overrides the fade-in: at y = 100 alpha becomes 200, and the slot is
  // emptied once y drops below 1.
  if (line.y < kFadeOutHeight) line.alpha = 2 * line.y;
  if (line.y < 1) DeleteStaffRollLine(line);
}

void StepBackgrounds(StaffRoll& roll) {
  StaffRollLayer& active = roll.layers[roll.active];
  StaffRollLayer& other = roll.layers[1 - roll.active];
  if (active.alpha >= kFullAlpha) return;
  active.alpha += 1;
  if (other.alpha > 0) other.alpha -= 1;
}

void Step(StaffRoll& roll, int32_t step) {
  roll.timer += step;
  for (int i = 0; i < roll.ring_size; ++i) {
    StaffRollLine& line = roll.ring[i];
    if (line.image != -1) StepLine(line, roll.frozen != 0);
  }
  StepBackgrounds(roll);
  if (roll.timer > roll.interval) {
    gStaffRollNeedsLine = 1;
    roll.timer = 0;
  }
}

}  // namespace

void UpdateStaffRoll() {
  StaffRoll& roll = gStaffRoll;
  // Tenths of a millisecond per frame: at 60 Hz, 10000 / 60 = 166.
  int32_t step = 10000 / gRefreshRate;
  int steps = kFastSteps;
  // Fast mode runs 30 steps a frame. Otherwise, and always while closing, it runs one step plus
  // the frames the loop fell behind, and resets that count.
  if (roll.fast == 0 || roll.closing != 0) {
    steps = 1 + gFramesBehind;
    gFramesBehind = 0;
  }
  for (int i = 0; i < steps; ++i) Step(roll, step);
  // Once the closing fade has begun, no new line is requested.
  if (roll.closing != 0) gStaffRollNeedsLine = 0;
}

void HandleStaffRollClick(int) {
  if (TestGlobalFlag(kFastModeFlag) != 0) gStaffRoll.fast = 1;
}
