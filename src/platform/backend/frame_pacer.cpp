#include "platform/backend/frame_pacer.h"

#include <chrono>
#include <thread>
#include <utility>

namespace {

constexpr int kDefaultRate = 60;

uint64_t SteadyMicros() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

void SleepUntilSteady(uint64_t micros) {
  std::this_thread::sleep_until(
      std::chrono::steady_clock::time_point(std::chrono::microseconds(micros)));
}

}  // namespace

FramePacer::FramePacer(Clock now, SleepUntil sleep_until)
    : now_(std::move(now)), sleep_until_(std::move(sleep_until)) {
  Restart();
}

FramePacer::FramePacer() : FramePacer(SteadyMicros, SleepUntilSteady) {}

void FramePacer::Restart() {
  origin_ = now_();
  frame_ = 0;
}

// From the origin in one step, so the rounding of a period never adds up.
uint64_t FramePacer::Due(int64_t frame) const {
  return origin_ + static_cast<uint64_t>(frame) * 1'000'000 / static_cast<uint64_t>(rate_);
}

void FramePacer::Wait(int rate) {
  rate = rate > 1 ? rate : kDefaultRate;
  if (rate != rate_) {
    // A new rate continues from the frame last due.
    origin_ = Due(frame_);
    frame_ = 0;
    rate_ = rate;
  }
  uint64_t due = Due(frame_ + 1);
  uint64_t now = now_();
  if (now < due) {
    sleep_until_(due);
    ++frame_;
  } else if (now - due < Due(frame_ + 2) - due) {
    ++frame_;  // a little late: the next frame catches up
  } else {
    origin_ = now;
    frame_ = 0;
  }
}
