#pragma once

#include <cstdint>
#include <string>

// The seed both random generators start from: day x 86400 + hour x 3600 + minute x 60 + second.
inline int32_t gRandomSeed = 0;
// The install folder (the current folder once the configuration is read) and its save folder.
inline std::string gCurrentDir;
inline std::string gSaveFolder;

// Why start-up ended the program (Shift-JIS, as shown to the player); empty when it did not fail.
inline std::string gStartupFailure;
// The file behind that failure and what is wrong with it (UTF-8, for stderr only).
inline std::string gStartupFailureCause;

// Starts the library and builds every table the game needs, in a fixed order, logging each step
// to "起動ログ.txt" when the start-up log is on. Returns 0, or 1 when the program must end: with
// gQuitRequested 0 the library did not start (nothing may run after it), with gQuitRequested 1
// the orderly shut-down follows.
int InitializeGame();
