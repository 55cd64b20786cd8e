#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The install folder's file of `name`, found without regard to ASCII case (an exact match wins),
// as the name it has on disk. std::nullopt when no regular file matches.
std::optional<std::string> FindInstallFile(const std::string& name);

// A read-only archive file in the install folder. Reads are all-or-nothing.
class ArchiveFile {
 public:
  ArchiveFile() = default;
  ~ArchiveFile();
  ArchiveFile(const ArchiveFile&) = delete;
  ArchiveFile& operator=(const ArchiveFile&) = delete;

  // Opens the file named exactly `name` (already resolved by FindInstallFile).
  bool Open(const std::string& name);
  bool IsOpen() const { return file_ != nullptr; }
  uint64_t Size() const { return size_; }
  // Exactly `count` bytes at `offset`, or false when they do not all lie in the file.
  bool ReadAt(uint64_t offset, size_t count, std::vector<uint8_t>& out);

 private:
  std::FILE* file_ = nullptr;
  uint64_t size_ = 0;
};
