#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A read-only table-archive file, named as the engine names it (install-folder relative,
// case-insensitive). Reads are all-or-nothing.
class ArchiveFile {
 public:
  ArchiveFile() = default;
  ~ArchiveFile();
  ArchiveFile(const ArchiveFile&) = delete;
  ArchiveFile& operator=(const ArchiveFile&) = delete;

  bool Open(const std::string& name);
  void Close();
  uint64_t Size() const { return size_; }
  // Exactly `count` bytes at `offset`, or false when they do not all lie in the file.
  bool ReadAt(uint64_t offset, size_t count, std::vector<uint8_t>& out);

 private:
  std::FILE* file_ = nullptr;
  uint64_t size_ = 0;
};
