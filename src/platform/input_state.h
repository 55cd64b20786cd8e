#pragma once

#include <string>
#include <string_view>

// The library's input model: what the backends saw, read by the engine once per frame.

// Pointer position in back-buffer pixels (the graphics mode), which may lie outside it. 0.
int GetMousePoint(int* x, int* y);
// Moves the pointer to (x, y) in back-buffer pixels: a real window's pointer is warped there, and
// the next poll reads the new place as a move. 0.
int SetMousePoint(int x, int y);
// Buttons held: bit 0 left, bit 1 right, bit 2 middle. A button pressed and released since the
// last read shows as held in this read and as released in the next.
int GetMouseInput();
// Wheel notches turned since the last clearing read; positive away from the player.
int GetMouseWheelRotVol(bool clear = true);
// Fills 256 bytes, 1 for each key held, indexed by key code (key_codes.h); a key pressed and
// released since the last fill shows as held in this one and as released in the next. 0.
int GetHitKeyStateAll(char* state);
// 1 while the key is held, else 0.
int CheckHitKey(int code);
// 1 while the window has the focus.
int GetActiveFlag();

// Dropped files, oldest first, as engine paths.
int GetDragFileNum();
// Takes the oldest dropped file: 0, or -1 when there is none or its path has no engine form.
int GetDragFilePath(std::string* path);
void DragFileInfoClear();

// Reported by the backends.
void InputMouseMoved(int x, int y);
void InputMouseButton(int bit, bool down);
void InputWheel(int notches);
// Key code 0 (unknown key) is ignored. Editing keys also reach the active key-input field.
void InputKey(int code, bool down);
void InputFocus(bool active);
void InputDrop(std::string_view utf8_path);
// Releases every key and button (the window lost them).
void InputReleaseAll();
