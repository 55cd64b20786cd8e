#pragma once

#include <cstdint>
#include <functional>

// Paces presents on the ideal vblank timeline: each frame is due a whole number of periods after
// the timeline began, not one period after the last wake-up, so late wake-ups and coarse sleeps
// cost no frames over time. A frame more than a period late starts the timeline over instead of
// letting the next frames run back to back.
class FramePacer {
 public:
  using Clock = std::function<uint64_t()>;           // microseconds
  using SleepUntil = std::function<void(uint64_t)>;  // until that reading of the clock
  FramePacer(Clock now, SleepUntil sleep_until);
  // On the steady clock of the machine.
  FramePacer();

  // Begins the timeline now.
  void Restart();
  // Waits until the next frame is due at `rate` frames a second (60 when the rate is unknown).
  void Wait(int rate);

 private:
  uint64_t Due(int64_t frame) const;

  Clock now_;
  SleepUntil sleep_until_;
  uint64_t origin_ = 0;  // when frame 0 was due
  int64_t frame_ = 0;    // frames since then
  int rate_ = 60;
};
