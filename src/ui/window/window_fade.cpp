/*
 * Starts the message window's fades by setting the shared gWindowFade and the window-visible cell.
 * A fade-in only sets that cell when it finishes at once, so a fade-out is still allowed while a
 * fade-in runs.
 */
#include "ui/window/window_fade.h"

#include <cstdint>

#include "common/message_state.h"
#include "common/message_window.h"
#include "core/loop/frame_clock.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

int32_t FadeFrames(int duration_ms) {
  // A rate of 0 gives 0 frames, which counts as at once.
  return gRefreshRate > 0 ? duration_ms / gRefreshRate : 0;
}

bool AtOnce(int32_t frames) {
  return frames < 2 || gSkipMode != 0;
}

void FadeTo(int32_t target, int32_t frames) {
  WindowFade& fade = gWindowFade;
  fade.target = target;
  // AtOnce has ruled out fewer than 2 frames, so this never divides by zero.
  fade.step = (target - fade.level) / frames;
  fade.frames_left = frames;
}

void EndFade(int32_t level) {
  // All fields other than the level are reset, so frames_left becomes 0.
  gWindowFade = {.level = level};
}

}  // namespace

void StartWindowFadeIn(int duration_ms) {
  int32_t& visible = gSystemVariables[SysWindowVisible];
  if (visible != 0) return;
  const int32_t frames = FadeFrames(duration_ms);
  if (AtOnce(frames)) {
    visible = 1;
    EndFade(kWindowFadeShown);
  } else {
    FadeTo(kWindowFadeShown, frames);
  }
}

void StartWindowFadeOut(int duration_ms) {
  int32_t& visible = gSystemVariables[SysWindowVisible];
  if (visible == 0 && gWindowFade.frames_left == 0) return;
  const int32_t frames = FadeFrames(duration_ms);
  visible = 0;
  if (AtOnce(frames)) {
    EndFade(0);
  } else {
    FadeTo(0, frames);
  }
}

bool IsMessageWindowFading() {
  return gWindowFade.frames_left != 0;
}
