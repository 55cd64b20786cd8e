#pragma once

// The library's window factor; the player may change it by resizing the window.
inline double gWindowScale = 1.0;

// 1.0, or, when the record lets the window be sized freely (cell 95 is 0) and the desktop's work
// area is lower than the game screen + 64, the factor that fits the window into it.
double WindowScaleForWorkArea();

// The library settings made before it starts: archive extension, graphics mode at the game's
// size, the back buffer as the draw screen, window sizing, scale, window mode and title. False
// when the graphics mode cannot be set.
bool ApplyLibrarySettings();
