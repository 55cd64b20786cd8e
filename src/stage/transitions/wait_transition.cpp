#include "common/routing.h"
#include "core/loop/frame_clock.h"
#include "core/stage_calls.h"
#include "platform/window.h"
#include "stage/transitions/screen_transition.h"

// Its own frames, without input or window messages, as the screens that wait for a transition
// before they go on expect.
void WaitTransitionEnd() {
  while (gEffectRunning != 0) {
    gStageCalls.UpdateSound();
    gStageCalls.DrawScreen();
    ScreenFlip();
    gFrameCounter += 1;
  }
}
