#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/archive/folder_archive.h"

struct FolderArchiveWriterOptions {
  uint16_t version = 5;                          // 1..6
  uint32_t code_page = kDefaultArchiveCodePage;  // of the names; stored from version 4 on
  std::string key_string;                        // empty: no key string
  bool second_key = false;                       // scramble with the second key instead
  // Pack a member when that makes it smaller (version 2 on). A member already in a compressed
  // format is stored, so that it is read from the archive as it is needed.
  bool pack = true;
};

// Writes a folder archive to a seekable stream: member data as members are added, the tables
// and the header at Finish. Paths are components in the archive's code page separated by "\" or
// "/"; missing folders on the way are added. Names equal but for ASCII case are one name.
class FolderArchiveWriter {
 public:
  FolderArchiveWriter(std::ostream& out, FolderArchiveWriterOptions options = {});

  bool AddDirectory(std::string_view path);
  bool AddMember(std::string_view path, std::span<const uint8_t> data);
  bool Finish();
  // Why the last call failed.
  const std::string& Error() const { return error_; }

 private:
  struct Node {
    std::string name;
    bool directory = false;
    uint64_t data_offset = 0;
    uint64_t size = 0;
    std::optional<uint64_t> packed_size;
    std::vector<size_t> children;
  };

  std::optional<size_t> Child(size_t parent, std::string_view name, bool directory);
  bool Fail(std::string message);
  bool WriteData(std::vector<uint8_t> bytes, uint64_t member_size);
  bool Fits(uint64_t value) const;

  std::ostream& out_;
  FolderArchiveWriterOptions options_;
  FolderArchiveKey key_;
  size_t header_size_;
  uint64_t data_size_ = 0;
  std::vector<Node> nodes_;
  std::string error_;
};

// An archive in memory; a path ending in a separator names an empty folder. Empty on failure.
std::vector<uint8_t> BuildFolderArchive(
    const std::vector<std::pair<std::string, std::string>>& members,
    const FolderArchiveWriterOptions& options = {});
