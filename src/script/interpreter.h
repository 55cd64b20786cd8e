#pragma once

#include <cstdint>
#include <string>

// A CALL2 sub-script runs in its own slot, so that a definition file loaded into slot 1 while it
// runs cannot replace it.
inline constexpr int kCall2Slot = 2;

// Block-nest level of the running script; every opened block and choice block adds 1, every "}"
// takes 1 away. It also picks the choice table level.
inline int32_t gBlockNest = 0;
// 0 run normally; 1 skip the next record, or the next block when the next record opens one;
// 2 the block after an IF or LOOP was skipped, so that an ELSE runs its part.
inline int32_t gIfSkip = 0;
// Set by a game load; cleared by the next step that goes on.
inline int32_t gJustLoaded = 0;
// Target text of the running CALL2 sub-script; empty when none runs.
inline std::string gCall2Target;

// The slot whose code runs: 0, or kCall2Slot while a CALL2 sub-script runs.
int RunningScriptSlot();

// Runs one instruction of the running script (`slot` is 0 from every caller; a running CALL2
// sub-script takes its place). Returns 0 when the frame may run another step, 1 when it should
// stop stepping. A step is refused (1, nothing read) while an emotion symbol holds the script, a
// wait is set outside the staff roll, an effect holds it under SysEffectWaitPolicy, or the
// message window fades. A pc that does not start a whole record inside the code halts the scene
// with a report.
int RunScriptStep(int slot);
