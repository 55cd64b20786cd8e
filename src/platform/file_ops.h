#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The table of file operations through which every platform loader (pictures, sounds, movies)
// opens and reads its files. The default table opens plain files; the folder-archive layer
// installs an archive-aware one.
//
// A handle is nonzero on success and 0 on failure.
struct FileOpTable {
  uint32_t (*open)(const char* path);
  int (*close)(uint32_t handle);                             // 0, or -1 for a bad handle
  int64_t (*tell)(uint32_t handle);                          // -1 for a bad handle
  int (*seek)(uint32_t handle, int64_t offset, int origin);  // origin 0 start, 1 current, 2 end
  size_t (*read)(void* buffer, size_t size, size_t count, uint32_t handle);  // elements read
  int (*eof)(uint32_t handle);          // -1 at the end, else 0
  int (*idle_check)(uint32_t handle);   // 1 when no read is pending
  int (*change_dir)(const char* path);  // 0
  int (*get_dir)(std::string* path);    // 0
};

// nullptr restores the plain-file table.
void SetFileOpTable(const FileOpTable* table);
const FileOpTable& GetFileOpTable();
const FileOpTable& PlainFileOpTable();

// Reads a whole file through the current table. False when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out);
