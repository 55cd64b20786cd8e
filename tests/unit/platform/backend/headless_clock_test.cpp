/*
 * Tests the headless backend's clock, which starts at zero for each new backend. Present jumps to
 * the next retrace of the refresh rate, and Sleep moves the clock by its argument. Each
 * GetNowCount reading costs kReadingChargeUs microseconds. The count wraps like a 32-bit value
 * while GetNowMillis keeps the full one. GetDateTime gives the start date plus the elapsed time.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/headless_backend.h"

namespace {

// Installs a fresh backend, which resets the clock, and returns it so the test can call Present.
HeadlessBackend& UseHeadless(int refresh_rate) {
  HeadlessOptions options;
  options.refresh_rate = refresh_rate;
  SetBackend(std::make_unique<HeadlessBackend>(options));
  return *CurrentHeadlessBackend();
}

}  // namespace

TEST(HeadlessClock, PresentMovesToTheNextRetrace) {
  struct Case {
    int rate;
    int presents;
    uint64_t millis;
  };
  // At 60 Hz retraces fall every 16.67 ms, so 1 present reads 16 and 3 presents read 50. At 144 Hz
  // the step is 6.94 ms, so 1 present reads 6 and 2 read 13.89, truncated to 13. A rate of 0 runs
  // as 60.
  for (Case c : {Case{60, 1, 16}, Case{60, 3, 50}, Case{60, 60, 1000}, Case{144, 1, 6},
                 Case{144, 2, 13}, Case{144, 144, 1000}, Case{0, 60, 1000}}) {
    HeadlessBackend& backend = UseHeadless(c.rate);
    for (int i = 0; i < c.presents; ++i) backend.Present();
    EXPECT_EQ(PlatformClockMillis(), c.millis) << c.rate << " Hz, " << c.presents << " presents";
  }
}

TEST(HeadlessClock, PresentAfterWorkWaitsForTheFollowingRetrace) {
  HeadlessBackend& backend = UseHeadless(60);
  // 5 ms of work is still before the first retrace at 16.67, so Present lands there.
  Sleep(5);
  backend.Present();
  EXPECT_EQ(PlatformClockMillis(), 16u);
  Sleep(20);  // 36 ms: past the retrace at 33.3
  backend.Present();
  EXPECT_EQ(PlatformClockMillis(), 50u);
}

TEST(HeadlessClock, SleepAdvancesByItsArgument) {
  UseHeadless(60);
  Sleep(7);
  Sleep(0);
  Sleep(-3);
  EXPECT_EQ(PlatformClockMillis(), 7u);
}

TEST(HeadlessClock, EveryEngineReadingCostsALittle) {
  UseHeadless(60);
  uint64_t readings = 0;
  int start = GetNowCount();
  while (GetNowCount() <= start + 12) ++readings;
  EXPECT_EQ(PlatformClockMillis(), 13u);
  // The loop ends at the first reading of 13 ms, about 13000 / charge readings in all. The start
  // reading and that final reading are not counted.
  EXPECT_EQ(readings, 13000 / HeadlessBackend::kReadingChargeUs - 2);
  uint64_t before = PlatformClockMillis();
  for (int i = 0; i < 1000; ++i) PlatformClockMillis();
  // PlatformClockMillis costs nothing, unlike GetNowCount.
  EXPECT_EQ(PlatformClockMillis(), before);
}

TEST(HeadlessClock, CountWrapsLikeA32BitCounter) {
  UseHeadless(60);
  Sleep(INT_MAX);
  Sleep(INT_MAX);
  // Two INT_MAX sleeps make 2^32 - 2 ms, and 3 more make 2^32 + 1. The low 32 bits give 1.
  Sleep(3);  // 2^32 + 1 ms
  EXPECT_EQ(GetNowCount(), 1);
  EXPECT_EQ(GetNowMillis(), (uint64_t{1} << 32) + 1);
}

TEST(HeadlessClock, TheDateStartsWhereSetAndFollowsTheClock) {
  HeadlessOptions options;
  options.start_date = {2024, 2, 28, 23, 59, 58};
  SetBackend(std::make_unique<HeadlessBackend>(options));
  DateData date{};
  GetDateTime(&date);
  EXPECT_EQ(date.Year, 2024);
  EXPECT_EQ(date.Mon, 2);
  EXPECT_EQ(date.Day, 28);
  EXPECT_EQ(date.Sec, 58);
  Sleep(1999);
  GetDateTime(&date);
  EXPECT_EQ(date.Sec, 59);
  // 23:59:58 plus 1.999 s plus one day and 1 ms is exactly midnight after 29 February, which makes
  // 1 March 00:00:00.
  Sleep(86400 * 1000 + 1);  // past midnight, one day on: the leap day, then March
  GetDateTime(&date);
  EXPECT_EQ((std::array{date.Mon, date.Day, date.Hour, date.Min, date.Sec}),
            (std::array{3, 1, 0, 0, 0}));
}

TEST(HeadlessClock, TheDateStartsAtTheTurnOfTheCenturyUnlessSet) {
  UseHeadless(60);
  DateData date{};
  GetDateTime(&date);
  EXPECT_EQ((std::array{date.Year, date.Mon, date.Day, date.Hour, date.Min, date.Sec}),
            (std::array{2000, 1, 1, 0, 0, 0}));
}
