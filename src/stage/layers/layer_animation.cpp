/*
 * Runs the blocking move-and-fade animations by rewriting cells frame by frame. Each call turns
 * the duration into a frame count and walks the position linearly from start to target, setting
 * alpha from StepAlpha on each step. After the loop it writes the exact target and final alpha, so
 * integer steps that fall short still end in place. Standing positions keep their offsets and
 * alpha ×256 (8 fractional bits); script objects keep plain values.
 */
#include "stage/layers/layer_animation.h"

#include <cstdint>

#include "common/message_state.h"
#include "core/loop/frame_clock.h"
#include "core/loop/frame_loop.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/sprite_layout.h"

namespace {

constexpr int kIn = 0;
constexpr int kOut = 1;

int AnimationFrames(int ms) {
  bool short_frames = gSkipMode != 0 || gSettings[SettingShortEffects] != 0;
  // Example: 500 ms gives 31 frames at 16 ms, or 7 at 64 ms; under 16 ms gives 0 frames, the loop
  // is skipped and the final values apply at once.
  return ms / (short_frames ? 64 : 16);
}

// The alpha of step l of n.
int32_t StepAlpha(int kind, int l, int n) {
  // Example with n 4: fading in gives 63, 127, 191, 255 and fading out 255, 191, 127, 63; kind 2,
  // a plain move, stays at 255.
  if (kind == kIn) return (l + 1) * 255 / n;
  if (kind == kOut) return (n - l) * 255 / n;
  return 255;
}

int32_t FinalAlpha(int kind) {
  return kind == kOut ? 0 : 255;
}

// Cells scripts can write hold any value: the walk is computed wide and stored as the cell wraps.
int32_t Walk(int64_t start, int64_t step, int l) {
  return static_cast<int32_t>(start + step * l);
}

}  // namespace

void AnimateSprite(int kind, int position, int ms, int x, int y) {
  if (!IsStandingPosition(position)) return;
  int32_t& offset_x = gSystemVariables[SysSpriteMotionX + position];
  int32_t& offset_y = gSystemVariables[SysSpriteMotionY + position];
  int32_t& alpha = gSystemVariables[SysSpriteMotionAlpha + position];
  int target_x = x, target_y = y;
  if (kind == kIn) {
    // Fading in starts the offset at (x, y) and targets 0, the place the character stands.
    offset_x = x * 256;
    offset_y = y * 256;
    target_x = target_y = 0;
  }
  int n = AnimationFrames(ms);
  if (n > 0) {
    // The shift drops the 8 fractional bits, so the walk starts from whole pixels.
    int64_t start_x = offset_x >> 8, start_y = offset_y >> 8;
    // Integer division truncates: from 0 to 100 over 31 frames the step is 3, the last step
    // reaches 90, and the assignment after the loop snaps to 100.
    int64_t step_x = (target_x - start_x) / n, step_y = (target_y - start_y) / n;
    gFramesBehind = 0;
    for (int l = 0; l < n;) {
      offset_x = Walk(start_x * 256, step_x * 256, l);
      offset_y = Walk(start_y * 256, step_y * 256, l);
      alpha = StepAlpha(kind, l, n) * 256;
      // The step index advances by one plus RunIdleFrame's return value, so a non-zero return
      // skips steps while the duration stays the same.
      l += RunIdleFrame() + 1;
    }
  }
  offset_x = target_x * 256;
  offset_y = target_y * 256;
  alpha = FinalAlpha(kind) * 256;
}

void AnimateScriptObject(int kind, int object, int ms, int x, int y) {
  if (!IsScriptObject(object)) return;
  int32_t* cells = &ObjectCell(object, 0);
  int64_t target_x = x, target_y = y;
  int64_t start_x = cells[ObjectX], start_y = cells[ObjectY];
  // Fading in swaps the ends: the object starts at (x, y) and moves back to the position its cells
  // held.
  if (kind == kIn) {
    target_x = cells[ObjectX];
    target_y = cells[ObjectY];
    start_x = x;
    start_y = y;
  }
  int n = AnimationFrames(ms);
  if (n > 0) {
    int64_t step_x = (target_x - start_x) / n, step_y = (target_y - start_y) / n;
    for (int l = 0; l < n;) {
      cells[ObjectX] = Walk(start_x, step_x, l);
      cells[ObjectY] = Walk(start_y, step_y, l);
      cells[ObjectAlpha] = StepAlpha(kind, l, n);
      l += RunIdleFrame() + 1;
    }
  }
  cells[ObjectX] = static_cast<int32_t>(target_x);
  cells[ObjectY] = static_cast<int32_t>(target_y);
  cells[ObjectAlpha] = FinalAlpha(kind);
}
