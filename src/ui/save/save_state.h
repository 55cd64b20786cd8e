#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/image_pair.h"
#include "core/config/game_config.h"
#include "platform/folder_turn.h"

// What the save files and the save/load screen share: the slot pages, the latest manual save and
// the screen's view of the slot files.

inline constexpr int kMaxSaveSlot = kSaveSlotLimit;

// Columns x rows of the save/load screen; 0 until first needed.
inline int32_t gSlotsPerPage = 0;
// Slot of the last manual save, 0 none (the registry's LATEST_SAVE).
inline int32_t gLatestSave = 0;
// The 0-based page the save/load screen shows (the registry's LATEST_SAVE_PAGE).
inline int32_t gSaveScreenPage = 0;
// Slot n (1..200) at n - 1: whether its file exists and its description.
inline std::array<int32_t, kMaxSaveSlot> gSlotExists{};
inline std::array<std::string, kMaxSaveSlot> gSlotDescriptions;
// 1 while quick save is not offered.
inline int32_t gQuickSaveDisabled = 0;
// The save/load screen's preview of a slot's thumbnail (the screen makes its soft image).
inline ImagePair gSlotPreview;
// 512 reserved bytes of the system data file that only the file and its merge touch.
inline std::array<uint8_t, 512> gReservedFlags{};

// gSlotsPerPage worked out when it is still 0 (a page count of 0 first becomes 10).
void ComputeSlotsPerPage();
// The first slot of a 1-based page; 0 when the page lies outside slots 1..200.
int FirstSlotOfPage(int32_t page);

// "<save folder>\saveNN.sav"; slot 0 is the system data file.
std::string SaveFilePath(int slot);
// Where a swap of slots `first` and `second` keeps `second`'s file while `first`'s takes its name
// (on file systems that cannot swap in one step): "saveNN.sav.swapMM", NN `first` and MM `second`.
std::string SwapWaitingPath(int first, int second);
// The save folder's turn: every change of its files takes turns with the other runs of the
// title, so that none is lost between another's read and replace or check and rename.
FolderTurn SaveFolderTurn();
// Names on stderr a save file that could not be written, where it would have gone and why (errno
// as the failed write left it). A save the player asked for is also told in the blocking message
// box, which waits for a key: otherwise the player would play on believing the game saved.
void ReportUnwritableSave(const std::string& path, bool asked);
