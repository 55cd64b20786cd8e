#pragma once

// gEffectRunning is shared by the transition, the shake and the frame animation; each keeps its own
// hold, so that one ending leaves the others' hold in place.

// gEffectRunning := the running transition's hold, else 1 while a shake or a frame animation
// runs, else 0. Called whenever one of them ends.
void SettleEffectRunning();

// A character change: an effect running now holds the script as 3 (scripts that wait only for
// transitions run on, and a click does not cut it short) until it ends.
void HoldEffectAsCharacterChange();
