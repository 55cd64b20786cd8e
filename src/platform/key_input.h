#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text entry fields (name entry): typed text arrives as UTF-8 from the backend (SDL text input with
// its composition, or the headless `text` verb) and is kept as engine text (Shift-JIS).

// A field of at most `max_bytes` bytes of engine text. `cancel_valid` lets Esc end it; the filters
// refuse double-byte characters, anything but digits, or single-byte characters. Returns a handle,
// -1 when none is left.
int MakeKeyInput(size_t max_bytes, bool cancel_valid, bool single_byte_only, bool digits_only,
                 bool double_byte_only);
int DeleteKeyInput(int handle);
// Deletes every field.
void InitKeyInput();
// Gives the field the keyboard and starts it anew (state 0); -1 takes the keyboard away.
int SetActiveKeyInput(int handle);
// 0 while typing, 1 ended with Enter, 2 cancelled with Esc, -1 for a handle that names nothing.
int CheckKeyInput(int handle);
// 0, or -1 for a bad handle.
int GetKeyInputString(int handle, std::string* text);

// What a field shows: its text, the cursor (a byte offset into it) and the text being composed.
struct KeyInputView {
  std::string text;
  size_t cursor = 0;
  std::string composition;
};
bool GetKeyInputView(int handle, KeyInputView* view);

// Draws what the field shows (its text with the composition at the cursor) in the default font,
// white, with the top-left of its line at (x, y). 0, or -1 for a handle that names nothing.
int DrawKeyInputString(int x, int y, int handle);
// The input method's mode name at (x, y): SDL gives no name, so nothing is drawn. 0.
int DrawKeyInputModeString(int x, int y);

// Reported by the input model and the backends.
void KeyInputText(std::string_view utf8);
void KeyInputComposition(std::string_view utf8);
void KeyInputEditKey(int code);
