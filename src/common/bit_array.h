#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The engine's bit arrays keep bit i in byte i / 8 under mask 1 << (i mod 8).
// An index outside the array reads as 0 and is not written.
inline bool GetBit(std::span<const uint8_t> bits, size_t index) {
  if (index / 8 >= bits.size()) return false;
  return (bits[index / 8] >> (index % 8)) & 1;
}

// Returns false when the index lies outside the array.
inline bool SetBit(std::span<uint8_t> bits, size_t index, bool value) {
  if (index / 8 >= bits.size()) return false;
  uint8_t mask = static_cast<uint8_t>(1u << (index % 8));
  bits[index / 8] =
      static_cast<uint8_t>(value ? (bits[index / 8] | mask) : (bits[index / 8] & ~mask));
  return true;
}
