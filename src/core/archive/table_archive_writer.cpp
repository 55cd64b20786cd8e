/*
 * Serialises table archives. A header with the mark, entry size and count comes first. Then there
 * is one fixed-width entry per member: zero-padded name, an optional read-flag base, size and
 * absolute offset. The member bytes follow in the same order. The three kinds differ only in mark,
 * read-flag bases and scrambling.
 */
#include "core/archive/table_archive_writer.h"

#include <algorithm>
#include <stdexcept>

#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "core/archive/archive_table.h"
#include "core/input/script_entry_key.h"

namespace {

// A script shorter than 14 bytes counts as having 0 source lines.
uint16_t SourceLineCount(const std::vector<uint8_t>& script) {
  return ReadU16At(script, 12).value_or(0);
}

std::vector<uint8_t> WriteTableArchive(std::string_view mark,
                                       const std::vector<TableArchiveEntry>& entries,
                                       bool with_read_flag_bases, bool scrambled) {
  size_t longest = 0;
  for (const auto& entry : entries) longest = std::max(longest, entry.name.size());
  size_t fields = with_read_flag_bases ? kScriptEntryFieldSize : kPlainEntryFieldSize;
  // One byte more than the longest name leaves every stored name zero-terminated.
  size_t entry_size = longest + 1 + fields;
  if (entries.size() > 0xFFFF || entry_size > 0xFFFF) {
    throw std::length_error("too many entries or too long a name for a table archive");
  }
  // Member data starts right after the last entry, so the stored offsets are absolute within the
  // archive.
  uint64_t data_offset = kArchiveHeaderSize + entries.size() * entry_size;

  ByteWriter out;
  out.Text(mark);
  out.U16(static_cast<uint16_t>(entry_size));
  out.U16(static_cast<uint16_t>(entries.size()));
  out.Zeros(8);
  uint32_t read_flag_base = 0;
  uint64_t offset = data_offset;
  for (const auto& entry : entries) {
    out.Text(entry.name);
    out.Zeros(entry_size - entry.name.size() - fields);
    if (with_read_flag_bases) {
      out.U32(read_flag_base);
      read_flag_base += SourceLineCount(entry.data);
    }
    // Sizes and offsets are stored as signed 32-bit values, so the whole archive must end within
    // 0x7FFFFFFF bytes.
    if (offset + entry.data.size() > 0x7FFFFFFF) {
      throw std::length_error("table archive larger than its offsets can address");
    }
    out.I32(static_cast<int32_t>(entry.data.size()));
    out.I32(static_cast<int32_t>(offset));
    offset += entry.data.size();
  }
  for (const auto& entry : entries) {
    if (!scrambled) {
      out.Bytes(entry.data);
      continue;
    }
    // A copy is scrambled, so the caller's entries stay as given.
    std::vector<uint8_t> stored = entry.data;
    ScrambleScriptEntry(stored);
    out.Bytes(stored);
  }
  return out.Take();
}

}  // namespace

void ScrambleScriptEntry(std::vector<uint8_t>& entry) {
  // Bytes before kScriptEntryPlainHeader stay plain. Each later byte has the key byte for its
  // position subtracted, wrapping mod 256. The key is indexed by the position in the whole entry,
  // not from the start of the scrambled part.
  for (size_t p = kScriptEntryPlainHeader; p < entry.size(); ++p) {
    entry[p] = static_cast<uint8_t>(entry[p] - ScriptEntryKey[p % ScriptEntryKey.size()]);
  }
}

std::vector<uint8_t> WriteScriptArchive(const std::vector<TableArchiveEntry>& entries,
                                        bool scrambled) {
  return WriteTableArchive(scrambled ? "ZTE0" : "ZTN0", entries, true, scrambled);
}

std::vector<uint8_t> WriteGraphicArchive(const std::vector<TableArchiveEntry>& entries) {
  return WriteTableArchive("ZTG1", entries, false, false);
}

std::vector<uint8_t> WriteMusicArchive(const std::vector<TableArchiveEntry>& entries) {
  return WriteTableArchive("ZTB1", entries, false, false);
}
