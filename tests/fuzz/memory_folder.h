#pragma once

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "temp_dir.h"

// A target's scratch folder, made at its first use and removed at the process's end: in memory
// where the system offers one (/dev/shm), so that the engine's file writes, syncs and renames do
// not wait on a disk and a target runs its inputs quickly.
inline const TempDir& MemoryFolder() {
  static const bool in_memory = [] {
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error) && setenv("TMPDIR", "/dev/shm", 1) == 0;
  }();
  static const TempDir folder;
  (void)in_memory;
  return folder;
}
