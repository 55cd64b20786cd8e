#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// A file that lives in memory but opens by path like any other (for readers that take a path,
// fed many inputs quickly by tests and fuzz targets).
class MemoryFile {
 public:
  MemoryFile();
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  const std::string& Path() const { return path_; }
  // Replaces the contents.
  void Set(std::span<const uint8_t> bytes);

 private:
  int fd_;
  std::string path_;
};
