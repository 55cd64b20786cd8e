#pragma once

#include <cstdint>

// The random source of the script's random variables: a seedable generator with the C run time's
// rand contract (0..32767).
void SeedScriptRandom(uint32_t seed);
int32_t ScriptRandom();
