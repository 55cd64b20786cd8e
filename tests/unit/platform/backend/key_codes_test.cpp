/*
 * Checks that a key name and its SDL scancode map to the same engine key code for each key in the
 * table. An unknown name, or a scancode just outside SDL's range on either side, maps to 0.
 */
#include "platform/key_codes.h"

#include <SDL.h>
#include <gtest/gtest.h>

TEST(KeyCodes, MapsTheKeysTheEngineReads) {
  struct Case {
    const char* name;
    SDL_Scancode scancode;
    uint8_t code;
  };
  for (Case c :
       {Case{"Escape", SDL_SCANCODE_ESCAPE, 1}, Case{"Backspace", SDL_SCANCODE_BACKSPACE, 14},
        Case{"W", SDL_SCANCODE_W, 17}, Case{"R", SDL_SCANCODE_R, 19},
        Case{"Return", SDL_SCANCODE_RETURN, 28}, Case{"Left Ctrl", SDL_SCANCODE_LCTRL, 29},
        Case{"A", SDL_SCANCODE_A, 30}, Case{"S", SDL_SCANCODE_S, 31}, Case{"L", SDL_SCANCODE_L, 38},
        Case{"Left Shift", SDL_SCANCODE_LSHIFT, 42}, Case{"Right Shift", SDL_SCANCODE_RSHIFT, 54},
        Case{"Space", SDL_SCANCODE_SPACE, 57}, Case{"Keypad Enter", SDL_SCANCODE_KP_ENTER, 156},
        Case{"Right Ctrl", SDL_SCANCODE_RCTRL, 157}, Case{"Up", SDL_SCANCODE_UP, 200},
        Case{"PageUp", SDL_SCANCODE_PAGEUP, 201}, Case{"Down", SDL_SCANCODE_DOWN, 208},
        Case{"PageDown", SDL_SCANCODE_PAGEDOWN, 209}}) {
    EXPECT_EQ(KeyCodeFromName(c.name), c.code) << c.name;
    EXPECT_EQ(KeyCodeFromScancode(c.scancode), c.code) << c.name;
  }
  EXPECT_EQ(KeyCodeFromName("NoSuchKey"), 0);
  EXPECT_EQ(KeyCodeFromScancode(-1), 0);
  // -1 and SDL_NUM_SCANCODES sit one step outside each end of the range, so both bounds are
  // checked.
  EXPECT_EQ(KeyCodeFromScancode(SDL_NUM_SCANCODES), 0);
}
