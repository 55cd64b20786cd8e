#pragma once

#include <cstdint>

// The fixed values from which folder-archive keys are made. The archive writer and the reader
// share them; changing any of them makes every existing archive unreadable.

// Fills all 12 key places when no key string is set.
inline constexpr uint8_t kFolderArchiveKeyFill = 0xAA;

// Applied to each key place in turn: complement (when set), then rotate left, then exclusive-or.
struct FolderArchiveKeyTransform {
  bool complement;
  uint8_t rotate_left;  // 0..7
  uint8_t exclusive_or;
};

inline constexpr FolderArchiveKeyTransform kFolderArchiveKeyTransforms[12] = {
    {false, 0, 0x4E}, {true, 0, 0x00},  {false, 3, 0x00}, {true, 0, 0x29},
    {false, 5, 0x93}, {false, 0, 0xD7}, {false, 1, 0x00}, {true, 4, 0x00},
    {false, 0, 0x3C}, {false, 6, 0x51}, {true, 2, 0xE5},  {false, 7, 0x00},
};

// Every place of the key tried when the magic does not read under the first key.
inline constexpr uint8_t kFolderArchiveSecondKeyByte = 0x77;
