#pragma once

#include <functional>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The system data file "save00.sav": what belongs to the player rather than to a game (read and
// seen flags, the reserved block, the global flags, the settings, the global B variables).
// 78,629 bytes, little-endian:
//   0 4 bytes kept from the previous file | 4 read flags (65,536) | 65,540 seen flags (2,048) |
//   67,588 reserved (512) | 68,100 global flags (125) | 68,225 settings (100 x int32) |
//   68,625 checksum of bytes 0..68,624 | 68,629 B20000..B29999 (10,000)

inline constexpr size_t kSystemDataSize = 78629;
inline constexpr size_t kSystemDataSummed = 68625;

// UpdateCrc32 from 0 over the summed part, as stored at its end.
uint32_t SystemDataChecksum(std::span<const uint8_t> file);
// At least a whole file whose checksum holds (bytes past the file's size are not read).
bool SystemDataIntact(std::span<const uint8_t> file);

// The four flag blocks as this run alone would have left the file, at their offsets in it: what
// it took at start-up and what it stored since. Empty until the file is first read or written.
inline std::vector<uint8_t> gOwnStoredFlags;

// Puts memory into a file image of kSystemDataSize bytes holding the file as found, leaving its
// first 4 bytes: the four flag blocks ORed into the image's (`merge`), or with memory's flags set
// and the ones cleared that memory no longer holds but `own` does (a copy for a run alone); the
// settings, the checksum and the global B variables. `own` (a gOwnStoredFlags image) becomes
// what this run alone would leave.
void FillSystemData(std::span<uint8_t> file, std::span<uint8_t> own, bool merge);
// Takes an intact file into memory: flags ORed in, settings and global B variables copied.
void TakeSystemData(std::span<const uint8_t> file);

// Writes the file in the save folder's turn: memory merged into (or copied over) the file there
// when that one is intact. The previous intact file is kept as "save00.sav.bak" on every file
// system. False when it could not be written.
//
// The file and its backup are read no further than kSystemDataSize bytes; what lies beyond is
// never read, nor kept in the backup.
bool WriteSystemDataFile(bool merge);
// The flag commands' write: the flags as they stand in memory, cleared ones included.
void WriteSystemData();
// Start-up: takes the file, or its backup when the file is damaged, or the configured defaults
// when there is neither (a damaged file without a backup also clears the global B variables).
void ReadSystemDataFile();

// Test hooks: when set, each runs in place of its call.
inline std::function<void()> gWriteSystemDataTestHook;
