#pragma once

#include <cstdint>
#include <string_view>

// Keys are numbered by their keyboard scan codes (extended keys + 0x80), the numbering of the
// library's 256-entry key-state table.
enum KeyCode : uint8_t {
  kKeyEscape = 0x01,
  kKeyBackspace = 0x0E,
  kKeyTab = 0x0F,
  kKeyW = 0x11,
  kKeyR = 0x13,
  kKeyReturn = 0x1C,
  kKeyLeftControl = 0x1D,
  kKeyA = 0x1E,
  kKeyS = 0x1F,
  kKeyL = 0x26,
  kKeyLeftShift = 0x2A,
  kKeyRightShift = 0x36,
  kKeyLeftAlt = 0x38,
  kKeySpace = 0x39,
  kKeyF10 = 0x44,
  kKeyPadEnter = 0x9C,
  kKeyRightControl = 0x9D,
  kKeyRightAlt = 0xB8,
  kKeyHome = 0xC7,
  kKeyUp = 0xC8,
  kKeyPageUp = 0xC9,
  kKeyLeft = 0xCB,
  kKeyRight = 0xCD,
  kKeyEnd = 0xCF,
  kKeyDown = 0xD0,
  kKeyPageDown = 0xD1,
  kKeyDelete = 0xD3,
};

// The key code of an SDL scancode; 0 for keys the table does not know.
uint8_t KeyCodeFromScancode(int scancode);
// The key code of an SDL key name ("Return", "Left Shift", "A"); 0 when unknown.
uint8_t KeyCodeFromName(std::string_view name);
