#pragma once

#include <functional>
#include <string>

// ANIM: starts the frame sequence "zt_jpg\" + name + number + ".JPG" at gAnimRate frames a
// second with the sound effect of its name; the empty name (or one that is only ".MPG") sets
// gAnimRate to 0. A sequence none of whose widths 1..5 has a first frame is reported.
void StartFrameAnimation(const std::string& name);
// Tests: takes the place of StartFrameAnimation while set.
inline std::function<void(const std::string& name)> gStartFrameAnimationTestHook;

// The frame animation's step in the drawing, while gAnimRate is not 0: the frame due at the
// clock (later ones passed over) stretched over the game screen. False when that frame cannot be
// loaded: the animation ends there and the frame is composed as usual.
bool StepFrameAnimation();
// Tests: takes the place of StepFrameAnimation while set.
inline std::function<bool()> gStepFrameAnimationTestHook;

// A click stops the animation: its frame graph goes.
void DeleteAnimFrameGraph();
