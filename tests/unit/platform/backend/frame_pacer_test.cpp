#include "platform/backend/frame_pacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A clock that moves only when the pacer sleeps or a frame does its work; sleeps wake
// `oversleep` microseconds late, as real ones do.
struct FakeTime {
  uint64_t now = 1'000'000;
  uint64_t oversleep = 0;
  std::vector<uint64_t> wakes;

  FramePacer Pacer() {
    return FramePacer([this] { return now; },
                      [this](uint64_t until) {
                        if (until > now) now = until + oversleep;
                        wakes.push_back(now);
                      });
  }
};

}  // namespace

// Rounding the wait down to milliseconds and counting the next period from the wake-up made
// 60 Hz run at 56.5 frames a second.
TEST(FramePacer, KeepsTheRateWhateverTheWorkAndTheSleepsCost) {
  for (uint64_t oversleep : {0, 300, 999, 1500}) {
    for (uint64_t work : {0, 3'000, 16'000}) {
      FakeTime time;
      time.oversleep = oversleep;
      FramePacer pacer = time.Pacer();
      uint64_t start = time.now;
      for (int frame = 0; frame < 600; ++frame) {
        time.now += work;
        pacer.Wait(60);
      }
      // 600 frames at 60 Hz end ten seconds in, give or take the last wake-up's lateness.
      EXPECT_GE(time.now - start, 10'000'000u) << oversleep << " " << work;
      EXPECT_LE(time.now - start, 10'000'000u + oversleep + 1) << oversleep << " " << work;
    }
  }
}

TEST(FramePacer, AnUnknownRateIsSixtyAndAChangeOfRateContinuesTheTimeline) {
  FakeTime time;
  FramePacer pacer = time.Pacer();
  uint64_t start = time.now;
  for (int frame = 0; frame < 60; ++frame) pacer.Wait(0);
  EXPECT_EQ(time.now - start, 1'000'000u);
  for (int frame = 0; frame < 75; ++frame) pacer.Wait(75);
  EXPECT_EQ(time.now - start, 2'000'000u);
}

// After a stall the frames go on one period apart instead of hurrying to make up the lost ones.
TEST(FramePacer, AFrameLateByMoreThanAPeriodStartsTheTimelineOver) {
  FakeTime time;
  FramePacer pacer = time.Pacer();
  pacer.Wait(50);
  time.now += 200'000;
  uint64_t stalled = time.now;
  pacer.Wait(50);
  EXPECT_EQ(time.now, stalled);  // no wait after the stall
  time.wakes.clear();
  for (int frame = 0; frame < 3; ++frame) pacer.Wait(50);
  EXPECT_EQ(time.wakes,
            (std::vector<uint64_t>{stalled + 20'000, stalled + 40'000, stalled + 60'000}));
}

TEST(FramePacer, AFrameSlightlyLateLeavesTheNextOneLessTime) {
  FakeTime time;
  FramePacer pacer = time.Pacer();
  uint64_t start = time.now;
  time.now += 25'000;  // the first frame, due at 20 ms, ends at 25 ms
  pacer.Wait(50);
  EXPECT_EQ(time.now, start + 25'000);
  pacer.Wait(50);
  EXPECT_EQ(time.now, start + 40'000);
}
