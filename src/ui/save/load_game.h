#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

// Loading. Slot 0 reads the system data file (start-up); slots 1..200 load a saved game: the
// stage, sounds, message window, page and script position come back as they were saved. A slot
// file that does not exist changes nothing; a damaged one is reported, kept and not loaded, and
// play goes on untouched.
void LoadGame(int slot);

enum class SlotState { kMissing, kReadable, kDamaged };
// Whether slot n's file can be loaded, checked whole as a load checks it.
SlotState SlotFileState(int slot);
// Whether the bytes read as a whole slot file (its size, blocks and strings, as a load checks
// them before it looks for the saved script); the reason when not.
bool SlotFileWhole(std::span<const uint8_t> bytes, std::string& reason);

// Test hooks: when set, each runs in place of its call.
inline std::function<void(int slot)> gLoadGameTestHook;
