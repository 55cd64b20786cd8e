#pragma once

#include <cstdint>

// The engine's millisecond counter (a 32-bit count that wraps, as the library gives it).
int GetNowCount();
// The same reading, 64 bits wide.
uint64_t GetNowMillis();
// The clock read by the platform's own services (the offline audio device): the same time base,
// without the cost a reading by the engine has on the headless clock.
uint64_t PlatformClockMillis();
// Waits; on the headless clock the time simply moves on.
void Sleep(int milliseconds);
