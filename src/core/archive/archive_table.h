#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A table archive: a 16-byte header, N entries of E bytes from offset 16, then the entries' data.
constexpr size_t kArchiveHeaderSize = 16;
// Fields at the end of every entry: [read-flag base (scripts only),] size, offset.
constexpr size_t kScriptEntryFieldSize = 12;
constexpr size_t kPlainEntryFieldSize = 8;

enum class ArchiveKind : uint8_t { kScript, kGraphic, kMusic };

struct ArchiveHeader {
  uint8_t mark[4];
  uint16_t entry_size;
  uint16_t entry_count;
};

// The in-memory index of one table archive, built once at start-up.
struct ArchiveTable {
  std::string file_name;           // relative to the install folder
  std::vector<std::string> names;  // upper-cased, in table order
  std::vector<int32_t> offsets;
  std::vector<int32_t> sizes;
  std::vector<int32_t> read_flag_bases;  // script archives only
  int32_t scrambled = 0;                 // script archives: 1 for "ZTE0"
  int32_t present = 0;                   // graphic archives: the file opened at start-up
  std::string damage;  // why an opened file gave fewer entries than it holds; empty when sound

  int Count() const { return static_cast<int>(names.size()); }
  // Index of the first entry of that name, ignoring ASCII case; -1 when none.
  int Find(std::string_view name) const;
};

ArchiveHeader ParseArchiveHeader(std::span<const uint8_t, kArchiveHeaderSize> bytes);

// Whether the header's mark is one the kind accepts (music archives accept any).
bool ArchiveMarkAccepted(ArchiveKind kind, const ArchiveHeader& header);

// Whether the header's entry table is well-formed and lies inside a file of `file_size` bytes.
// A refusal is the table's damage, reported under its file name.
bool ArchiveTableFits(const ArchiveHeader& header, ArchiveKind kind, uint64_t file_size,
                      ArchiveTable& table);

// Appends the entries of `entry_table` (the N × E bytes after the header) to `table`. An entry
// whose name has no NUL before its fields, or whose data lies outside the file, is damage: reported
// and left out.
void ParseArchiveEntries(const ArchiveHeader& header, ArchiveKind kind,
                         std::span<const uint8_t> entry_table, uint64_t file_size,
                         ArchiveTable& table);

// Reads the header and entry table of the install-folder file `file_name` into `table`, which
// starts empty. False when the file cannot be opened (a folder cannot); an opened file whose
// mark is refused or whose table is damaged leaves the table empty, says why in its damage and
// still returns true.
bool ReadArchiveTable(const std::string& file_name, ArchiveKind kind, ArchiveTable& table);

// The data of entry `index`: exactly its size in bytes from its offset. False (reported) when the
// archive can no longer be read.
bool ReadArchiveEntry(const ArchiveTable& table, int index, std::vector<uint8_t>& out);
