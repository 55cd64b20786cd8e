/*
 * Linear congruential generator: each call advances the state and returns bits 16..30, so results
 * lie in 0..32767.
 */
#include "script/script_random.h"

namespace {
uint32_t gRandomState = 1;
}  // namespace

void SeedScriptRandom(uint32_t seed) {
  gRandomState = seed;
}

int32_t ScriptRandom() {
  gRandomState = gRandomState * 1103515245u + 12345u;
  return static_cast<int32_t>((gRandomState >> 16) & 0x7FFF);
}
