#pragma once

#include <functional>

// The new-game reset, run once at start-up and by every GAMEINIT: clears the game's variables
// (the global B variables, the settings, the E flags and the read and seen flags stay) and sets
// the cells a game starts from: text colours, standing-character layout, message-window layout,
// the linked option variables and the text speed; then empties the backlog.
void ResetGameVariables();

// Copies each linked option setting into the script variable the record names for it; an option
// without a variable (0) is not linked and writes nothing.
void MirrorLinkedOptions();

// The standing-character x positions S70..S84 for one to five characters (from the record's
// table, or spread around the screen's middle), their y positions S55..S69 := 0 and the base
// alphas of the five standing positions := 255.
void ResetSpritePositions();

// Test hook: when set, it runs in place of ResetSpritePositions.
inline std::function<void()> gResetSpritePositionsTestHook;
