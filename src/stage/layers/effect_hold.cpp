/*
 * Derives gEffectRunning from the transition's hold, the shake count and the animation rate. A
 * character change raises a running effect to 3.
 */
#include "stage/layers/effect_hold.h"

#include "common/moving_pictures.h"
#include "common/routing.h"
#include "stage/layers/shake_state.h"
#include "stage/transitions/screen_transition.h"

namespace {

constexpr int kCharacterChange = 3;

}  // namespace

void SettleEffectRunning() {
  // The transition's hold takes precedence over the shake and the animation.
  if (gTransition.hold != 0) {
    gEffectRunning = gTransition.hold;
  } else if (gShake.count != 0 || gAnimRate != 0) {
    gEffectRunning = 1;
  } else {
    gEffectRunning = 0;
  }
}

void HoldEffectAsCharacterChange() {
  if (gEffectRunning == 0) return;
  // The transition's own hold also becomes 3, so a later SettleEffectRunning restores 3 rather
  // than the old hold.
  if (gTransition.hold != 0) gTransition.hold = kCharacterChange;
  gEffectRunning = kCharacterChange;
}
