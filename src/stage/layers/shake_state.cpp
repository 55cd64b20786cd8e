/*
 * Turns gShake into this frame's offsets. UpdateShake clears both offsets, then sets the one the
 * mode calls for. It then advances the phase, takes the count down one step every third frame, and
 * ends the shake when the count reaches 0. EndShake clears the mode and count, then lets
 * SettleEffectRunning recompute the running-effects flag.
 */
#include "stage/layers/shake_state.h"

#include <cstdint>
#include <cstdlib>

#include "platform/date_time.h"
#include "stage/layers/effect_hold.h"

namespace {

constexpr int32_t kFramesPerStep = 3;

// A random offset in [-amplitude, amplitude); a negative amplitude gives the mirrored range, and
// an amplitude of 0 no offset.
int32_t Jitter(int32_t amplitude) {
  int64_t span = 2 * std::llabs(amplitude);
  if (span == 0) return 0;
  // Example: amplitude 5 gives span 10, and the offset is the random value modulo 10, minus 5.
  int64_t offset = NextRandom() % span - std::llabs(amplitude);
  return static_cast<int32_t>(amplitude < 0 ? -offset : offset);
}

// amplitude x count / divisor, computed wide since scripts write all three.
int32_t Decayed(int64_t value) {
  // Example: amplitude 8 with count 3 of divisor 6 gives 8 × 3 / 6 = 4, half the starting swing.
  return static_cast<int32_t>(value * gShake.count / gShake.divisor);
}

void EndShake() {
  gShake.mode = 0;
  gShake.count = 0;
  SettleEffectRunning();
}

}  // namespace

void UpdateShake() {
  gShakeOffset = {};
  gBackgroundShakeOffset = {};
  bool decaying = gShake.mode >= 1 && gShake.mode <= 3;
  if (decaying && (gShake.count <= 0 || gShake.divisor <= 0)) {
    EndShake();
    return;
  }
  switch (gShake.mode) {
    case 1:
    case 2: {
      // An odd count negates the swing, so it alternates sides each step: with amplitude 8 and
      // divisor 6, count 6 gives +8 and count 5 gives -6.
      int32_t offset =
          Decayed(gShake.count % 2 != 0 ? -int64_t{gShake.amplitude} : int64_t{gShake.amplitude});
      (gShake.mode == 1 ? gShakeOffset.x : gShakeOffset.y) = offset;
      break;
    }
    case 3:
      gShakeOffset.x = Decayed(Jitter(gShake.amplitude));
      gShakeOffset.y = Decayed(Jitter(gShake.amplitude));
      break;
    case 4:
      gBackgroundShakeOffset.x = Jitter(gShake.amplitude);
      gBackgroundShakeOffset.y = Jitter(gShake.amplitude);
      break;
    default:
      break;
  }
  // A count of 0 leaves the state untouched, so mode 4 with count 0 keeps jittering every frame
  // until the mode is changed.
  if (gShake.count == 0) return;
  // The phase runs 0, 1, 2: the first two frames return, the third resets the phase and takes a
  // step.
  if (gShake.phase++ < kFramesPerStep - 1) return;
  gShake.phase = 0;
  gShake.count -= 1;
  if (gShake.count == 0) EndShake();
}
