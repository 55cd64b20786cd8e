#pragma once

#include <cstdint>

// Further script steps granted in this frame however long it has run (a counter).
inline int32_t gStepAgain = 0;
// 1: stop stepping the script after the current instruction.
inline int32_t gStopStepping = 0;
// 1: a choice waits for the player: the frame's stepping ends even with steps granted, which
// would otherwise run on past the choice.
inline int32_t gChoiceWaits = 0;

// Grants honoured in one frame at most; the rest wait for the next frame, so a script that keeps
// granting itself steps cannot hold a frame forever.
inline constexpr int kMaxGrantsPerFrame = 10000;
// Milliseconds of a frame the script may use; tested only after a step that went on.
inline constexpr int kScriptStepBudget = 12;

// The script steps of a frame in the script scene: steps until one yields, a stop is asked for,
// an effect starts or, after a step that went on, more than kScriptStepBudget milliseconds have
// passed since gFrameStartTime. gStepAgain and SysExtraSteps each grant one more step regardless,
// except after a step that left a choice waiting.
void RunScriptSteps();
