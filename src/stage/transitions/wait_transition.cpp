#include "common/routing.h"
#include "core/loop/frame_clock.h"
#include "platform/window.h"
#include "sound/sound_update.h"
#include "stage/drawing/draw_screen.h"
#include "stage/transitions/screen_transition.h"

// Its own frames, without input or window messages, as the screens that wait for a transition
// before they go on expect.
void WaitTransitionEnd() {
  while (gEffectRunning != 0) {
    UpdateSound();
    DrawScreen();
    ScreenFlip();
    gFrameCounter += 1;
  }
}
