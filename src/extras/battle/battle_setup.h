#pragma once

#include <string>

// MAP: reads the battle's definition, clears the screen, loads its pictures and sounds, composes
// the portraits and opens the battle scene with the start animation. Nothing happens when
// "mapctrl" cannot be loaded or has no section for the name (reported): the script goes on.
void StartBattle(const std::string& name);

// Frees the battle, shows no standing character or symbol and returns to the script scene with
// saving allowed again.
void EndBattle();

// The battle's background into gScreenCapture at (0, 0).
void CaptureBattleBackground();
