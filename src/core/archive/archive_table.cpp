/*
 * Reads a table archive's index. It parses the 16-byte header, checks the mark against the archive
 * kind and checks the table's extent against the file size. It then decodes each fixed-size entry
 * into parallel name, size and offset vectors. Damage does not fail the read: the first problem is
 * kept as the table's damage and every problem is reported as a script error. Entries are later
 * looked up by upper-cased name and read back by index, with a fresh open of the file each time.
 */
#include "core/archive/archive_table.h"

#include <cstring>

#include "common/byte_reader.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/archive/archive_file.h"

namespace {

// Script entries carry a read-flag base before the size and offset, so they have 12 bytes of
// fields instead of 8.
size_t FieldSize(ArchiveKind kind) {
  return kind == ArchiveKind::kScript ? kScriptEntryFieldSize : kPlainEntryFieldSize;
}

// Keeps the first problem as the table's damage, and reports each.
void NoteDamage(ArchiveTable& table, const std::string& problem) {
  if (table.damage.empty()) table.damage = problem;
  ReportScriptError(1, table.file_name + ": " + problem);
}

}  // namespace

// This is a linear scan, so a duplicated name resolves to its lowest index.
int ArchiveTable::Find(std::string_view name) const {
  std::string key = ToUpperAscii(name);
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == key) return static_cast<int>(i);
  }
  return -1;
}

ArchiveHeader ParseArchiveHeader(std::span<const uint8_t, kArchiveHeaderSize> bytes) {
  ArchiveHeader header;
  std::memcpy(header.mark, bytes.data(), 4);
  // The span is fixed at 16 bytes, so reads at offsets 4 and 6 are in range.
  header.entry_size = *ReadU16At(bytes, 4);
  header.entry_count = *ReadU16At(bytes, 6);
  return header;
}

bool ArchiveMarkAccepted(ArchiveKind kind, const ArchiveHeader& header) {
  const uint8_t* mark = header.mark;
  switch (kind) {
    case ArchiveKind::kScript:
      return mark[0] == 'Z' && mark[1] == 'T' && (mark[2] == 'E' || mark[2] == 'N') &&
             mark[3] == '0';
    case ArchiveKind::kGraphic:
      // Any third byte is accepted for graphic archives.
      return mark[0] == 'Z' && mark[1] == 'T' && mark[3] == '1';
    case ArchiveKind::kMusic:
      return true;
  }
  return false;
}

bool ArchiveTableFits(const ArchiveHeader& header, ArchiveKind kind, uint64_t file_size,
                      ArchiveTable& table) {
  // An empty table is accepted before the entry size is looked at.
  if (header.entry_count == 0) return true;
  if (header.entry_size < FieldSize(kind)) {
    NoteDamage(table, "entry size " + std::to_string(header.entry_size) + " is too small");
    return false;
  }
  // This is computed in 64 bits because 65535 entries of 65535 bytes is about 4.3e9, past 32 bits.
  uint64_t table_end =
      kArchiveHeaderSize + uint64_t{header.entry_count} * uint64_t{header.entry_size};
  if (table_end > file_size) {
    NoteDamage(table, "the entry table runs past the end of the file");
    return false;
  }
  return true;
}

void ParseArchiveEntries(const ArchiveHeader& header, ArchiveKind kind,
                         std::span<const uint8_t> entry_table, uint64_t file_size,
                         ArchiveTable& table) {
  size_t entry_size = header.entry_size;
  size_t fields = FieldSize(kind);
  for (size_t i = 0; i < header.entry_count; ++i) {
    // Parsing stops at the first entry that the read bytes do not hold whole.
    if ((i + 1) * entry_size > entry_table.size()) break;
    std::span<const uint8_t> entry = entry_table.subspan(i * entry_size, entry_size);
    // The name area is the entry minus its trailing fields, and the name's NUL must lie inside it.
    std::span<const uint8_t> name_area = entry.first(entry_size - fields);
    const void* nul = std::memchr(name_area.data(), 0, name_area.size());
    if (!nul) {
      NoteDamage(table, "entry " + std::to_string(i) + " has no name end");
      continue;
    }
    // Size and offset are always the last eight bytes whatever the entry size; a script entry's
    // read-flag base sits just before them.
    int32_t size = *ReadI32At(entry, entry_size - 8);
    int32_t offset = *ReadI32At(entry, entry_size - 4);
    // Example: offset 100 and size 50 in a 140-byte file sum to 150, which is more than 140, so
    // the entry is left out; the 64-bit sum cannot wrap.
    if (size < 0 || offset < 0 || uint64_t(offset) + uint64_t(size) > file_size) {
      NoteDamage(table, "entry " + std::to_string(i) + " lies outside the file");
      continue;
    }
    std::string_view name(reinterpret_cast<const char*>(name_area.data()),
                          static_cast<const uint8_t*>(nul) - name_area.data());
    table.names.push_back(ToUpperAscii(name));
    table.sizes.push_back(size);
    table.offsets.push_back(offset);
    if (kind == ArchiveKind::kScript) {
      table.read_flag_bases.push_back(*ReadI32At(entry, entry_size - kScriptEntryFieldSize));
    }
  }
}

bool ReadArchiveTable(const std::string& file_name, ArchiveKind kind, ArchiveTable& table) {
  // The table is reset first, so every early return leaves it empty apart from the file name,
  // present flag and damage.
  table = ArchiveTable{};
  table.file_name = file_name;
  ArchiveFile file;
  if (!file.Open(file_name)) return false;
  // present is set as soon as the file opens, even if its contents then prove damaged.
  table.present = 1;
  std::vector<uint8_t> bytes;
  if (file.Size() == 0) {
    NoteDamage(table, "empty (0 bytes)");
    return true;
  }
  if (!file.ReadAt(0, kArchiveHeaderSize, bytes)) {
    NoteDamage(table, "too short for an archive header");
    return true;
  }
  ArchiveHeader header = ParseArchiveHeader(
      std::span<const uint8_t, kArchiveHeaderSize>(bytes.data(), kArchiveHeaderSize));
  if (!ArchiveMarkAccepted(kind, header)) {
    NoteDamage(table,
               kind == ArchiveKind::kScript ? "not a script archive" : "not a picture archive");
    return true;
  }
  if (!ArchiveTableFits(header, kind, file.Size(), table)) return true;
  // Only a "ZTE0" mark is scrambled; "ZTN0" is not.
  if (kind == ArchiveKind::kScript) table.scrambled = header.mark[2] == 'E' ? 1 : 0;
  size_t table_size = size_t{header.entry_count} * header.entry_size;
  if (!file.ReadAt(kArchiveHeaderSize, table_size, bytes)) {
    NoteDamage(table, "cannot read the entry table");
    return true;
  }
  ParseArchiveEntries(header, kind, bytes, file.Size(), table);
  return true;
}

// The file is opened anew on each read, so a table holds no open handle.
bool ReadArchiveEntry(const ArchiveTable& table, int index, std::vector<uint8_t>& out) {
  if (index < 0 || index >= table.Count()) return false;
  ArchiveFile file;
  if (!file.Open(table.file_name) ||
      !file.ReadAt(uint64_t(table.offsets[index]), size_t(table.sizes[index]), out)) {
    ReportScriptError(1, table.file_name + ": cannot read entry " + table.names[index]);
    return false;
  }
  return true;
}
