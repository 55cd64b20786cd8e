#pragma once

#include <cstdint>

struct DateData {
  int Year;
  int Mon;  // 1..12
  int Day;  // 1..31
  int Hour;
  int Min;
  int Sec;
};

// The local date and time, or the fixed one a test set. 0.
int GetDateTime(DateData* date);
// Fixes what GetDateTime gives; nullptr goes back to the system clock.
void SetFixedDateTime(const DateData* date);

// A seedable random generator with the C run time's contract: the same seed gives the same
// sequence, values 0..kRandomMax, seed 1 when never seeded.
constexpr int kRandomMax = 32767;
void SeedRandom(uint32_t seed);
int NextRandom();
