/*
 * Clock reads and sleeps go to the current backend; GetNowMillis calls ChargeReading before each
 * read, PlatformClockMillis does not, and GetNowCount keeps only the low 32 bits.
 */
#include "platform/clock.h"

#include "platform/backend.h"

int GetNowCount() {
  return static_cast<int>(static_cast<uint32_t>(GetNowMillis()));
}

uint64_t GetNowMillis() {
  Backend& backend = CurrentBackend();
  backend.ChargeReading();
  return backend.Now();
}

uint64_t PlatformClockMillis() {
  return CurrentBackend().Now();
}

void Sleep(int milliseconds) {
  CurrentBackend().Sleep(milliseconds);
}
