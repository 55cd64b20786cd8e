#pragma once

#include <functional>

#include <cstdint>
#include <string>
#include <vector>

// Saving a game. Slot 0 writes only the system data file; slots 1..200 write it and then the slot
// file. Nothing is saved while an emotion symbol holds the script, and nothing to a slot unless a
// game is in play. A slot is saved only when the player asks, so a slot file that cannot be
// written is told to the player.
void SaveGame(int slot);
// SaveGame onto a slot the save/load screen shows empty, deciding in the save folder's turn that
// writes it: false, with nothing written to the slot, when another run's save has taken it since.
bool SaveGameOnFreeSlot(int slot);

// A slot file in its parts, gathered from every subsystem.
struct SlotFileBlocks {
  std::vector<uint8_t> strings;
  std::vector<uint8_t> thumbnail;
  std::vector<uint8_t> variables;
  std::string description;
};

// True when SaveGame would do nothing for the slot.
bool SaveRefused(int slot);
// The game as it stands, after the state a saved game carries is put into its S cells. A choice
// or click map, whether starting or shown, is saved at the level below its block, so that the
// load runs its record again.
SlotFileBlocks GatherSlotFile(bool choice_starting);
// The save/load screen's view of a slot whose file is now whole.
void NoteSlotSaved(int slot, const std::string& description);

// Test hooks: when set, each runs in place of its call.
inline std::function<void(int slot)> gSaveGameTestHook;
