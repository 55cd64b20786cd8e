#pragma once

#include <cstdint>

// The emotion-symbol programs, run tick by tick.

// What one command did.
inline constexpr int kManpuGoOn = 0;
inline constexpr int kManpuWaits = 1;     // a frame change or a wait: the tick ends here
inline constexpr int kManpuEndsTick = 2;  // the tick ends without a wait
inline constexpr int kManpuRemoved = 3;   // the symbol ended and was removed

// 1 + gFramesBehind ticks of every running slot, up to ten commands a slot a tick.
void RunManpus();

// Executes the command at the slot's pc. A command that would read past the program ends it.
int StepManpu(int slot);

// The table or register operand at the slot's pc: the next value of table 0..9 (its stop rule at
// the end), or register b - 10. Other bytes and an empty table give 0.
int32_t ReadManpuValue(int slot);
