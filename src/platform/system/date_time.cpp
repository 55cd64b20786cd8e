/*
 * Provides the date and a small pseudo-random generator, both kept in file-wide state. A date set
 * with SetFixedDateTime replaces the backend's until it is cleared with null.
 */
#include "platform/date_time.h"

#include <ctime>
#include <optional>

#include "platform/backend.h"

namespace {

std::optional<DateData> gFixedDate;
uint32_t gRandomState = 1;

}  // namespace

int GetDateTime(DateData* date) {
  *date = gFixedDate ? *gFixedDate : CurrentBackend().DateTime();
  return 0;
}

DateData SystemDateTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

void SetFixedDateTime(const DateData* date) {
  gFixedDate = date ? std::optional<DateData>(*date) : std::nullopt;
}

void SeedRandom(uint32_t seed) {
  gRandomState = seed;
}

int NextRandom() {
  // A linear congruential step modulo 2^32. The output takes the bits from 16 up, which have a
  // longer period than the low bits.
  gRandomState = gRandomState * 1103515245u + 12345u;
  return static_cast<int>((gRandomState >> 16) & kRandomMax);
}
