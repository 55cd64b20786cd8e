#pragma once

#include <cstdint>
#include <vector>

// Synthetic pictures (bytes blue, green, red, alpha) with the statistics of a title's pictures,
// for codec tests and benchmarks.

// An opaque background: smooth lighting gradients, soft shapes and a little sensor-like noise.
std::vector<uint8_t> PhotoLikePicture(int width, int height, uint32_t seed);
// A standing character: a transparent field around an opaque figure with flat shading and
// anti-aliased edges.
std::vector<uint8_t> SpriteLikePicture(int width, int height, uint32_t seed);
// Uniformly random bytes.
std::vector<uint8_t> NoisePicture(int width, int height, uint32_t seed);
