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

// The date and time of the machine under the library (the local time; headless, its own start
// moved on by the virtual clock), or the fixed one a test set. 0.
int GetDateTime(DateData* date);
// Fixes what GetDateTime gives; nullptr goes back to the machine's.
void SetFixedDateTime(const DateData* date);
// The system's local date and time.
DateData SystemDateTime();

// A seedable random generator with the C run time's contract: the same seed gives the same
// sequence, values 0..kRandomMax, seed 1 when never seeded.
constexpr int kRandomMax = 32767;
void SeedRandom(uint32_t seed);
int NextRandom();
