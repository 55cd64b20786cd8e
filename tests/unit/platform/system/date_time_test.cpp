/*
 * Checks the date source and the seeded random numbers: a date set through SetFixedDateTime is
 * what GetDateTime returns until it is cleared with nullptr, SystemDateTime gives local fields in
 * range, and a seed always replays the same bounded sequence.
 */
#include "platform/date_time.h"

#include <gtest/gtest.h>

TEST(DateTime, FixedDateWinsOverTheClock) {
  DateData fixed = {2024, 2, 29, 23, 59, 58};
  SetFixedDateTime(&fixed);
  DateData read{};
  EXPECT_EQ(GetDateTime(&read), 0);
  EXPECT_EQ(read.Year, 2024);
  EXPECT_EQ(read.Day, 29);
  EXPECT_EQ(read.Sec, 58);
  // Clearing with nullptr makes GetDateTime read its clock again.
  SetFixedDateTime(nullptr);
  GetDateTime(&read);
  EXPECT_EQ(read.Year, 2000);  // the headless machine's own date
}

TEST(DateTime, SystemDateIsTheLocalTime) {
  DateData now = SystemDateTime();
  EXPECT_GE(now.Year, 2024);
  EXPECT_GE(now.Mon, 1);
  EXPECT_LE(now.Mon, 12);
  EXPECT_LE(now.Hour, 23);
}

TEST(DateTime, RandomRepeatsForASeedAndStaysInRange) {
  SeedRandom(29 * 86400 + 12345);
  std::vector<int> first;
  for (int i = 0; i < 1000; ++i) first.push_back(NextRandom());
  // Reseeding with the same value must replay all 1000 draws, each within 0 to kRandomMax.
  SeedRandom(29 * 86400 + 12345);
  for (int value : first) {
    EXPECT_EQ(NextRandom(), value);
    EXPECT_GE(value, 0);
    EXPECT_LE(value, kRandomMax);
  }
  SeedRandom(1);
  int from_one = NextRandom();
  SeedRandom(2);
  EXPECT_NE(NextRandom(), from_one);
}
