#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Loading. Slot 0 reads the system data file (start-up); slots 1..200 load a saved game: the
// stage, sounds, message window, page and script position come back as they were saved. A slot
// file that does not exist changes nothing; a damaged one is reported, kept and not loaded, and
// play goes on untouched.
void LoadGame(int slot);

enum class SlotState { kMissing, kReadable, kDamaged };
// Slot n's file as the save/load screen shows it, from one read: whether it can be loaded,
// checked whole as a load checks it, and its stored thumbnail (W x H pixels, B G R A), empty
// unless the file has a slot file's size.
struct SlotSummary {
  SlotState state = SlotState::kMissing;
  std::vector<uint8_t> thumbnail;
};
SlotSummary ReadSlotSummary(int slot);
// Whether the bytes read as a whole slot file (its size, blocks and strings, as a load checks
// them before it looks for the saved script); the reason when not.
bool SlotFileWhole(std::span<const uint8_t> bytes, std::string& reason);
// The most of a slot file its readers take: one byte past the largest a slot file can be, so a
// larger one reads as damaged without being read whole.
size_t SlotFileReadLimit();
// A slot file's bytes, not through a link, up to SlotFileReadLimit. Nothing when it cannot be
// read.
std::optional<std::vector<uint8_t>> ReadSlotFileBytes(const std::string& path);

// Test hooks: when set, each runs in place of its call.
inline std::function<void(int slot)> gLoadGameTestHook;
