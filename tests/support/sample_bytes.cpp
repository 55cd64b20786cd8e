/*
 * Deterministic byte strings: seeded generator noise, or a short line pattern that repeats.
 */
#include "sample_bytes.h"

#include <random>

std::string RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

std::string RepetitiveText(size_t size) {
  std::string bytes;
  // Fifty distinct lines repeat, and resize cuts the last one mid-line.
  for (int i = 0; bytes.size() < size; ++i) bytes += "line " + std::to_string(i % 50) + "; ";
  bytes.resize(size);
  return bytes;
}
