#pragma once

#include <string>

// A message to the player before the game's own screens exist (fatal start-up conditions): up to
// five lines in the library's default font on a grey box in the middle of a cleared screen,
// presented at once; returns after a key or button press.
void ShowBlockingMessage(const std::string& text);
