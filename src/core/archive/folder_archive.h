#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A folder archive: one file standing in for a folder tree, its bytes scrambled with a 12-byte
// key. Versions 0..5 use 32-bit fields, version 6 64-bit ones.

using FolderArchiveKey = std::array<uint8_t, 12>;

inline constexpr uint16_t kFolderArchiveMaxVersion = 6;
inline constexpr uint32_t kDefaultArchiveCodePage = 932;
inline constexpr uint64_t kFolderArchiveDirectoryAttribute = 0x10;

struct FolderArchiveFileEntry {
  uint64_t name_offset = 0;  // from the table-block start
  uint64_t attributes = 0;
  uint64_t data_offset = 0;  // a directory: its directory entry, from the directory-table start
  uint64_t size = 0;
  std::optional<uint64_t> packed_size;  // none: stored as is

  bool IsDirectory() const { return (attributes & kFolderArchiveDirectoryAttribute) != 0; }
};

// The lookup form of one path component: the name with a..z upper-cased, zero-padded to
// 4 × length_units bytes, and the 16-bit sum of those bytes.
struct FolderArchiveNameRecord {
  uint16_t length_units = 0;
  uint16_t parity = 0;
  std::string upper;
};

struct FolderArchive {
  FolderArchive() = default;
  FolderArchive(const FolderArchive&) = delete;
  FolderArchive& operator=(const FolderArchive&) = delete;
  ~FolderArchive();

  bool wide = false;  // version 6 layout
  uint16_t version = 0;
  uint32_t code_page = kDefaultArchiveCodePage;
  uint64_t data_start = 0;
  uint64_t table_block_start = 0;
  uint64_t file_table = 0;       // offset within table_block
  uint64_t directory_table = 0;  // offset within table_block
  uint64_t file_size = 0;
  int fd = -1;
  std::vector<uint8_t> table_block;
  std::string path;
  FolderArchiveKey key{};
};

// 0, or -1 when the file does not open or is no readable archive. An empty key string means none.
int OpenFolderArchive(FolderArchive& archive, const std::string& path,
                      std::string_view key_string = {});
void CloseFolderArchive(FolderArchive& archive);

FolderArchiveKey MakeFolderArchiveKey(std::string_view key_string);
FolderArchiveKey SecondFolderArchiveKey();
// The same operation scrambles and unscrambles.
void ApplyFolderArchiveKey(std::span<uint8_t> bytes, uint64_t key_position,
                           const FolderArchiveKey& key);

// Bytes taken by the character at `position` in the given code page (1 or 2, one code unit of
// UTF-16 or UTF-32; 0 past the end).
size_t ArchiveCharLength(uint32_t code_page, std::string_view text, size_t position);
// The ASCII character at `position` in the code page, -1 for any other.
int ArchiveAsciiAt(uint32_t code_page, std::string_view text, size_t position);
// The iconv name of a code page whose names lookups support; nullptr for the others.
const char* ArchiveCodePageCharset(uint32_t code_page);

// The record of the name up to its end or its first "\" or "/"; none for a name too long for
// the 16-bit length.
std::optional<FolderArchiveNameRecord> MakeArchiveNameRecord(std::string_view name,
                                                             uint32_t code_page);

// The member (never a directory) at `path`, components split at "\" or "/"; none when a
// component is missing, the path ends in a separator or the table is damaged there.
std::optional<FolderArchiveFileEntry> FindArchiveEntry(const FolderArchive& archive,
                                                       std::string_view path);

// Reads buffer.size() bytes at an absolute offset and unscrambles them from key_position.
bool ReadFolderArchiveBytes(const FolderArchive& archive, uint64_t offset,
                            std::span<uint8_t> buffer, uint64_t key_position);

// True when the member's stored bytes lie within the archive file.
bool MemberDataInFile(const FolderArchive& archive, const FolderArchiveFileEntry& entry);
// Reads bytes of a stored member from `position` within it.
bool ReadStoredMemberBytes(const FolderArchive& archive, const FolderArchiveFileEntry& entry,
                           uint64_t position, std::span<uint8_t> buffer);
// The whole member, a packed one unpacked. False for a damaged member.
bool ReadFolderArchiveMember(const FolderArchive& archive, const FolderArchiveFileEntry& entry,
                             std::vector<uint8_t>& out);

struct FolderArchiveListing {
  std::vector<std::string> names;  // as stored, from below the root down to the entry
  FolderArchiveFileEntry entry;
};
// Every directory and member below the root, parents before children; damaged records skipped.
std::vector<FolderArchiveListing> ListFolderArchive(const FolderArchive& archive);
