#pragma once

// The battle screen, drawn once a frame, which also runs the game: 1 + gFramesBehind 16-ms ticks
// a frame, none while a battle animation holds; at the end state the result goes to V100 and
// the battle ends.
void DrawBattle();

// The 20 bullets: coming in, flying (fading through the intangible part of their cycle), erased
// or hitting the player.
void DrawBattleBullets();
