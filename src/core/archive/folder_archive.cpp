/*
 * Reads folder archives through a file descriptor. OpenFolderArchive opens a regular file and
 * builds the key, then ReadHeader unscrambles the header and loads the whole table block into
 * memory, switching to the second key when the "DX" magic does not read. Lookups and listings then
 * work only on that in-memory block. Directory entries give a child count and the offset of the
 * first child's file entry. File entries give a name offset, attributes, a data offset and sizes.
 * Names are matched through their upper-cased, padded record. Member bytes come from pread at
 * data_start plus the entry's offset, unscrambled at a version-dependent key position, and packed
 * members are decoded whole.
 */
#include "core/archive/folder_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <set>

#include "common/byte_reader.h"
#include "common/sjis.h"
#include "core/archive/folder_archive_keys.h"
#include "core/archive/packed_member.h"

namespace {

// A 32-bit packed-size field holding this value marks a member stored unpacked; the wide layout
// uses all 64 bits set instead.
constexpr uint64_t kStoredMark32 = 0xFFFFFFFFu;

// Versions up to 3 take 4 bytes of magic and version, 4 of block size and four 4-byte fields, 24
// in all. Versions 4 and 5 add a code-page field, making 28. Version 6 has five 8-byte fields,
// making 48.
size_t HeaderSize(uint16_t version) {
  if (version >= 6) return 48;
  return version >= 4 ? 28 : 24;
}
// Name offset, attributes, 24 skipped bytes, data offset, size and, from version 2, packed size:
// 40 or 44 bytes with 32-bit fields, or 64 bytes wide.
size_t FileEntrySize(const FolderArchive& archive) {
  if (archive.wide) return 64;
  return archive.version >= 2 ? 44 : 40;
}
// Four fields of 4 or 8 bytes; lookups read only the last two, the child count and the first
// child's offset.
size_t DirEntrySize(const FolderArchive& archive) {
  return archive.wide ? 32 : 16;
}

// Returns nullopt when the sum wraps past 64 bits, so a huge stored offset cannot wrap around to a
// small, in-range one.
std::optional<uint64_t> CheckedAdd(uint64_t a, uint64_t b) {
  uint64_t sum;
  if (__builtin_add_overflow(a, b, &sum)) return std::nullopt;
  return sum;
}

// True when [offset, offset + count) lies within a region of `size` bytes.
bool Within(uint64_t offset, uint64_t count, uint64_t size) {
  // Checking offset first makes size - offset unable to underflow. For example, offset 90, count
  // 20 and size 100 give 20 > 10, which is false.
  return offset <= size && count <= size - offset;
}

// Keeps the stored code page only when it is one whose names this reader can step through; any
// other value falls back to the default.
uint32_t SettleCodePage(uint64_t stored) {
  switch (stored) {
    case 932:
    case 936:
    case 949:
    case 950:
    case 1200:
    case 1201:
    case 32766:
    case 32767:
    case 65001:
      return static_cast<uint32_t>(stored);
    default:
      return kDefaultArchiveCodePage;
  }
}

// A field of the table block: 32 bits, or 64 in the wide layout.
std::optional<uint64_t> Field(ByteReader& reader, bool wide) {
  if (wide) return reader.U64();
  auto value = reader.U32();
  if (!value) return std::nullopt;
  return *value;
}

// Loops until the buffer is full, retrying on EINTR and resuming after a short read. End of file
// (a read of 0) or any other error returns false, leaving the buffer partly filled.
bool PreadAll(int fd, uint64_t offset, std::span<uint8_t> buffer) {
  size_t done = 0;
  while (done < buffer.size()) {
    ssize_t got =
        pread(fd, buffer.data() + done, buffer.size() - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

struct DirEntry {
  uint64_t entry_count = 0;
  uint64_t first_entry = 0;  // from the file-table start
};

// offset_in_table is relative to the directory table. The result is nullopt when the entry lies
// outside the table block or a field cannot be read.
std::optional<DirEntry> ReadDirEntry(const FolderArchive& archive, uint64_t offset_in_table) {
  auto offset = CheckedAdd(archive.directory_table, offset_in_table);
  if (!offset || !Within(*offset, DirEntrySize(archive), archive.table_block.size()))
    return std::nullopt;
  // Its own file entry and its parent are never needed for lookups.
  ByteReader reader(archive.table_block, static_cast<size_t>(*offset) + DirEntrySize(archive) / 2);
  auto count = Field(reader, archive.wide);
  auto first = Field(reader, archive.wide);
  if (!count || !first) return std::nullopt;
  // A directory cannot hold more entries than the table block has room for.
  if (*count > archive.table_block.size() / FileEntrySize(archive)) return std::nullopt;
  return DirEntry{*count, *first};
}

// offset_in_table is relative to the file table, as stored in directory entries and produced by
// ChildOffset. The result is nullopt when the whole entry does not fit inside the table block.
std::optional<FolderArchiveFileEntry> ReadFileEntry(const FolderArchive& archive,
                                                    uint64_t offset_in_table) {
  auto offset = CheckedAdd(archive.file_table, offset_in_table);
  if (!offset || !Within(*offset, FileEntrySize(archive), archive.table_block.size()))
    return std::nullopt;
  ByteReader reader(archive.table_block, static_cast<size_t>(*offset));
  auto name = Field(reader, archive.wide);
  auto attributes = Field(reader, archive.wide);
  reader.Skip(24);  // three times, never read
  auto data = Field(reader, archive.wide);
  auto size = Field(reader, archive.wide);
  if (!name || !attributes || !data || !size) return std::nullopt;
  FolderArchiveFileEntry entry{*name, *attributes, *data, *size, std::nullopt};
  // Only layouts with a packed-size field can mark a member packed, so in versions 0 and 1 every
  // member is read as stored.
  if (archive.wide || archive.version >= 2) {
    auto packed = Field(reader, archive.wide);
    if (!packed) return std::nullopt;
    uint64_t stored_mark = archive.wide ? ~uint64_t{0} : kStoredMark32;
    // Any value other than the all-ones mark is the packed length; the unpacked length stays in
    // size.
    if (*packed != stored_mark) entry.packed_size = *packed;
  }
  return entry;
}

// The offset of the i-th file entry of a directory, from the file-table start.
std::optional<uint64_t> ChildOffset(const FolderArchive& archive, const DirEntry& dir,
                                    uint64_t index) {
  // index is below entry_count, which ReadDirEntry caps at the block's entry capacity, so the
  // product stays small and only the addition needs checking.
  return CheckedAdd(dir.first_entry, index * FileEntrySize(archive));
}

// Length and parity must match before the bytes are compared, so the memcmp length equals the
// stored copy's length, which Within has already covered together with the 4-byte head.
bool NameMatches(const FolderArchive& archive, const FolderArchiveFileEntry& entry,
                 const FolderArchiveNameRecord& record) {
  const auto& block = archive.table_block;
  uint64_t upper_size = uint64_t{record.length_units} * 4;
  if (!Within(entry.name_offset, 4 + upper_size, block.size())) return false;
  size_t at = static_cast<size_t>(entry.name_offset);
  if (ReadU16At(block, at) != record.length_units || ReadU16At(block, at + 2) != record.parity)
    return false;
  return std::memcmp(&block[at + 4], record.upper.data(), record.upper.size()) == 0;
}

// Scans the children in table order for the first entry of the wanted kind whose name matches. An
// unreadable entry ends the search with nullopt instead of being skipped.
std::optional<FolderArchiveFileEntry> SearchDirectory(const FolderArchive& archive,
                                                      const DirEntry& dir,
                                                      const FolderArchiveNameRecord& record,
                                                      bool directory) {
  for (uint64_t i = 0; i < dir.entry_count; ++i) {
    auto offset = ChildOffset(archive, dir, i);
    auto entry = offset ? ReadFileEntry(archive, *offset) : std::nullopt;
    if (!entry) return std::nullopt;
    if (entry->IsDirectory() == directory && NameMatches(archive, *entry, record)) return entry;
  }
  return std::nullopt;
}

// Bytes per code unit: 2 for UTF-16, 4 for UTF-32, 1 for the byte-oriented code pages.
size_t UnitWidth(uint32_t code_page) {
  switch (code_page) {
    case 1200:
    case 1201:
      return 2;
    case 32766:
    case 32767:
      return 4;
    default:
      return 1;
  }
}

// In UTF-16BE and UTF-32BE the ASCII value sits in the last byte of each unit.
bool BigEndianUnits(uint32_t code_page) {
  return code_page == 1201 || code_page == 32767;
}

// The name as stored (second copy of the record), without its padding.
std::optional<std::string> StoredName(const FolderArchive& archive, uint64_t name_offset) {
  const auto& block = archive.table_block;
  auto units = name_offset <= block.size() ? ReadU16At(block, static_cast<size_t>(name_offset))
                                           : std::nullopt;
  if (!units) return std::nullopt;
  uint64_t copy_size = uint64_t{*units} * 4;
  if (!Within(name_offset, 4 + 2 * copy_size, block.size())) return std::nullopt;
  const char* copy = reinterpret_cast<const char*>(&block[name_offset + 4 + copy_size]);
  // The name ends at its first code unit of zero bytes.
  size_t width = UnitWidth(archive.code_page);
  size_t length = 0;
  // Steps by whole code units and stops at the first unit whose bytes are all zero. For example,
  // UTF-16 bytes 'A',0,'B',0,0,0 with width 2 give length 4.
  while (length + width <= copy_size &&
         std::string_view(copy + length, width).find_first_not_of('\0') != std::string_view::npos)
    length += width;
  return std::string(copy, length);
}

// Only a..z change, so multibyte characters pass through untouched. In wide code pages the byte
// rewritten is the unit's value byte: the first in little-endian units, the last in big-endian
// ones (1 for UTF-16BE).
std::string ToUpperAsciiIn(uint32_t code_page, std::string_view text) {
  std::string upper(text);
  size_t value_byte = BigEndianUnits(code_page) ? UnitWidth(code_page) - 1 : 0;
  for (size_t i = 0; i < upper.size(); i += ArchiveCharLength(code_page, upper, i)) {
    int c = ArchiveAsciiAt(code_page, upper, i);
    if (c >= 'a' && c <= 'z') upper[i + value_byte] = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool IsSeparatorAt(uint32_t code_page, std::string_view text, size_t position) {
  int c = ArchiveAsciiAt(code_page, text, position);
  return c == '\\' || c == '/';
}

// Whichever key makes the magic read stays in archive.key for every later read of the header,
// table block and members.
bool ReadHeader(FolderArchive& archive) {
  uint8_t bytes[48] = {};
  auto magic = std::span(bytes, 4);
  auto read_magic = [&] {
    if (!ReadFolderArchiveBytes(archive, 0, magic, 0)) return false;
    return bytes[0] == 'D' && bytes[1] == 'X';
  };
  if (!read_magic()) {
    archive.key = SecondFolderArchiveKey();
    if (!read_magic()) return false;
  }
  // The version is little-endian in bytes 2 and 3. It decides the header size, so the full header
  // is read again only once the version is known.
  archive.version = static_cast<uint16_t>(bytes[2] | bytes[3] << 8);
  if (archive.version > kFolderArchiveMaxVersion) return false;
  archive.wide = archive.version == 6;
  auto header = std::span(bytes, HeaderSize(archive.version));
  if (!ReadFolderArchiveBytes(archive, 0, header, 0)) return false;

  ByteReader reader(header, 4);
  // The header span holds exactly the fields this version reads, so each reader call below has its
  // bytes.
  uint32_t block_size = *reader.U32();
  archive.data_start = *Field(reader, archive.wide);
  archive.table_block_start = *Field(reader, archive.wide);
  archive.file_table = *Field(reader, archive.wide);
  archive.directory_table = *Field(reader, archive.wide);
  if (archive.version >= 4) archive.code_page = SettleCodePage(*Field(reader, archive.wide));

  // The table block must lie inside the file, the file table must start inside the block, and the
  // root directory entry must fit in it. table_block is resized only after these checks, so the
  // block size can never exceed the file size.
  if (!Within(archive.table_block_start, block_size, archive.file_size)) return false;
  if (archive.file_table > block_size) return false;
  if (!Within(archive.directory_table, DirEntrySize(archive), block_size)) return false;
  archive.table_block.resize(block_size);
  // Versions 5 and 6 scramble the table block as if it began at key position 0; earlier versions
  // use its file offset, matching the writer.
  uint64_t block_key_position = archive.version >= 5 ? 0 : archive.table_block_start;
  return ReadFolderArchiveBytes(archive, archive.table_block_start, archive.table_block,
                                block_key_position);
}

}  // namespace

FolderArchive::~FolderArchive() {
  CloseFolderArchive(*this);
}

int OpenFolderArchive(FolderArchive& archive, const std::string& path,
                      std::string_view key_string) {
  CloseFolderArchive(archive);
  // Non-blocking, so that a FIFO in the archive's place is refused rather than waited on.
  archive.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (archive.fd < 0) return -1;
  struct stat info;
  // Only a regular file is accepted. Every failure path closes the archive again, leaving fd at -1
  // and the table block empty.
  if (fstat(archive.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    CloseFolderArchive(archive);
    return -1;
  }
  archive.file_size = static_cast<uint64_t>(info.st_size);
  archive.path = path;
  // Made before ReadHeader, which may replace it with the second key.
  archive.key = MakeFolderArchiveKey(key_string);
  if (!ReadHeader(archive)) {
    CloseFolderArchive(archive);
    return -1;
  }
  return 0;
}

// Works on an already closed archive. shrink_to_fit releases the table block's memory, not just
// its contents.
void CloseFolderArchive(FolderArchive& archive) {
  if (archive.fd >= 0) close(archive.fd);
  archive.fd = -1;
  archive.table_block.clear();
  archive.table_block.shrink_to_fit();
}

// Each of the 12 places takes the key string's byte at i modulo its length (so "ab" gives a, b, a,
// b, ...), or the fill byte for an empty string, then passes that byte through the place's own
// transform.
FolderArchiveKey MakeFolderArchiveKey(std::string_view key_string) {
  FolderArchiveKey key;
  for (size_t i = 0; i < key.size(); ++i) {
    uint8_t byte = key_string.empty() ? kFolderArchiveKeyFill
                                      : static_cast<uint8_t>(key_string[i % key_string.size()]);
    const FolderArchiveKeyTransform& transform = kFolderArchiveKeyTransforms[i];
    if (transform.complement) byte = static_cast<uint8_t>(~byte);
    byte = std::rotl(byte, transform.rotate_left);
    key[i] = byte ^ transform.exclusive_or;
  }
  return key;
}

FolderArchiveKey SecondFolderArchiveKey() {
  FolderArchiveKey key;
  key.fill(kFolderArchiveSecondKeyByte);
  return key;
}

void ApplyFolderArchiveKey(std::span<uint8_t> bytes, uint64_t key_position,
                           const FolderArchiveKey& key) {
  // key_position places the first byte in the 12-byte cycle; for example, position 14 starts at
  // key[2]. Because XOR is its own inverse, one call both scrambles and unscrambles.
  size_t place = static_cast<size_t>(key_position % key.size());
  for (uint8_t& byte : bytes) {
    byte ^= key[place];
    if (++place == key.size()) place = 0;
  }
}

// Callers step through text with this, so a trail byte equal to '\\' or '/' is never tested as a
// separator. Code page 932 defers to CharLength. Pages 936, 949 and 950 take a lead byte
// 0x81..0xFE with a following byte as a two-byte character.
size_t ArchiveCharLength(uint32_t code_page, std::string_view text, size_t position) {
  if (position >= text.size()) return 0;
  uint8_t byte = static_cast<uint8_t>(text[position]);
  if (size_t width = UnitWidth(code_page); width > 1) {
    // One code unit (a UTF-16 surrogate is never ASCII, so units may step alone).
    return std::min(width, text.size() - position);
  }
  switch (code_page) {
    case 932:
      return CharLength(text, position);
    case 936:
    case 949:
    case 950:
      return byte >= 0x81 && byte <= 0xFE && position + 1 < text.size() ? 2 : 1;
    default:
      // UTF-8: no ASCII byte occurs inside a multibyte sequence, so bytes step alone.
      return 1;
  }
}

// Assembles one code unit in its byte order and returns it only when below 0x80. For example,
// UTF-16LE bytes 'A',0 give 0x41, while a truncated final unit gives -1.
int ArchiveAsciiAt(uint32_t code_page, std::string_view text, size_t position) {
  size_t width = UnitWidth(code_page);
  if (position >= text.size() || text.size() - position < width) return -1;
  uint32_t value = 0;
  for (size_t i = 0; i < width; ++i) {
    size_t at = BigEndianUnits(code_page) ? position + i : position + width - 1 - i;
    value = value << 8 | static_cast<uint8_t>(text[at]);
  }
  return value < 0x80 ? static_cast<int>(value) : -1;
}

const char* ArchiveCodePageCharset(uint32_t code_page) {
  switch (code_page) {
    case 1200:
      return "UTF-16LE";
    case 1201:
      return "UTF-16BE";
    case 32766:
      return "UTF-32LE";
    case 32767:
      return "UTF-32BE";
    case 932:
      return "CP932";
    case 936:
      return "CP936";
    case 949:
      return "CP949";
    case 950:
      return "CP950";
    case 65001:
      return "UTF-8";
    default:
      return nullptr;
  }
}

// Takes the name up to its first separator, upper-cases it, then pads it to a multiple of 4 with
// at least one zero byte. A 3-byte name pads to 4 (one unit); 4- and 5-byte names both pad to 8
// (two units).
std::optional<FolderArchiveNameRecord> MakeArchiveNameRecord(std::string_view name,
                                                             uint32_t code_page) {
  FolderArchiveNameRecord record;
  size_t end = 0;
  while (end < name.size() && !IsSeparatorAt(code_page, name, end))
    end += ArchiveCharLength(code_page, name, end);
  record.upper = ToUpperAsciiIn(code_page, name.substr(0, end));
  size_t padded = (record.upper.size() + 4) & ~size_t{3};
  // The length field has 16 bits, so more than 65535 four-byte units cannot be stored.
  if (padded / 4 > 0xFFFF) return std::nullopt;
  for (unsigned char byte : record.upper)
    record.parity = static_cast<uint16_t>(record.parity + byte);
  record.upper.resize(padded, '\0');
  record.length_units = static_cast<uint16_t>(padded / 4);
  return record;
}

// Starts at the root directory entry, at offset 0 of the directory table. Each component before
// the last must match a subdirectory, whose data_offset locates that subdirectory's directory
// entry. The last component must match a member. A leading separator is skipped.
std::optional<FolderArchiveFileEntry> FindArchiveEntry(const FolderArchive& archive,
                                                       std::string_view path) {
  auto dir = ReadDirEntry(archive, 0);
  uint32_t code_page = archive.code_page;
  size_t start = IsSeparatorAt(code_page, path, 0) ? ArchiveCharLength(code_page, path, 0) : 0;
  // dir becomes nullopt when a subdirectory's entry cannot be read, which ends the walk with
  // nullopt.
  while (dir) {
    size_t end = start;
    while (end < path.size() && !IsSeparatorAt(code_page, path, end))
      end += ArchiveCharLength(code_page, path, end);
    auto record = MakeArchiveNameRecord(path.substr(start, end - start), code_page);
    if (!record) return std::nullopt;
    if (end >= path.size()) return SearchDirectory(archive, *dir, *record, false);
    auto subdirectory = SearchDirectory(archive, *dir, *record, true);
    if (!subdirectory) return std::nullopt;
    dir = ReadDirEntry(archive, subdirectory->data_offset);
    start = end + ArchiveCharLength(code_page, path, end);
  }
  return std::nullopt;
}

bool ReadFolderArchiveBytes(const FolderArchive& archive, uint64_t offset,
                            std::span<uint8_t> buffer, uint64_t key_position) {
  // The fd check makes reads on a closed archive fail instead of calling pread on -1.
  if (archive.fd < 0 || !PreadAll(archive.fd, offset, buffer)) return false;
  ApplyFolderArchiveKey(buffer, key_position, archive.key);
  return true;
}

// Checks the bytes actually stored: the packed size for a packed member, otherwise the plain size.
bool MemberDataInFile(const FolderArchive& archive, const FolderArchiveFileEntry& entry) {
  auto start = CheckedAdd(archive.data_start, entry.data_offset);
  return start && Within(*start, entry.packed_size.value_or(entry.size), archive.file_size);
}

bool ReadStoredMemberBytes(const FolderArchive& archive, const FolderArchiveFileEntry& entry,
                           uint64_t position, std::span<uint8_t> buffer) {
  // Versions 5 and 6 key member data from the member's size on; earlier ones by file offset.
  uint64_t offset = archive.data_start + entry.data_offset + position;
  uint64_t key_position = archive.version >= 5 ? entry.size + position : offset;
  return ReadFolderArchiveBytes(archive, offset, buffer, key_position);
}

bool ReadFolderArchiveMember(const FolderArchive& archive, const FolderArchiveFileEntry& entry,
                             std::vector<uint8_t>& out) {
  if (entry.IsDirectory() || !MemberDataInFile(archive, entry)) return false;
  // A stored member is read straight into out at its full size.
  if (!entry.packed_size) {
    out.resize(entry.size);
    return ReadStoredMemberBytes(archive, entry, 0, out);
  }
  uint64_t packed_size = *entry.packed_size;
  // The head holds 32-bit sizes, and tokens expand by a bounded factor: a larger size is damage,
  // refused before anything is allocated for it.
  if (packed_size < kPackedMemberHeadSize || entry.size > UINT32_MAX ||
      entry.size > (packed_size - kPackedMemberHeadSize) * kPackedMemberMaxExpansion)
    return false;
  // The packed bytes are read whole, then decoded into out, which is already sized to the unpacked
  // length. Success is whether DecodePackedMember returns a value.
  std::vector<uint8_t> packed(packed_size);
  if (!ReadStoredMemberBytes(archive, entry, 0, packed)) return false;
  out.resize(entry.size);
  return DecodePackedMember(packed, out).has_value();
}

std::vector<FolderArchiveListing> ListFolderArchive(const FolderArchive& archive) {
  std::vector<FolderArchiveListing> out;
  // Breadth first, without recursion: a damaged table may nest deeply or loop. A sound table
  // lists each file entry once, which bounds the listing.
  size_t most = archive.table_block.size() / FileEntrySize(archive);
  // visited holds the directory-entry offsets already queued, starting with the root's 0. A
  // directory pointing back at an ancestor is still listed but is not descended into again.
  std::set<uint64_t> visited = {0};
  std::deque<std::pair<DirEntry, std::vector<std::string>>> pending;
  if (auto root = ReadDirEntry(archive, 0)) pending.emplace_back(*root, std::vector<std::string>{});
  while (!pending.empty()) {
    auto [dir, parents] = std::move(pending.front());
    pending.pop_front();
    for (uint64_t i = 0; i < dir.entry_count && out.size() < most; ++i) {
      auto offset = ChildOffset(archive, dir, i);
      auto entry = offset ? ReadFileEntry(archive, *offset) : std::nullopt;
      // An unreadable entry ends this directory's scan. An entry whose name cannot be read is left
      // out, but the scan goes on.
      if (!entry) break;
      auto name = StoredName(archive, entry->name_offset);
      if (!name) continue;
      std::vector<std::string> names = parents;
      names.push_back(std::move(*name));
      // names is copied here, so each listing carries its full path; a directory's path is then
      // moved into the queue for its children.
      out.push_back({names, *entry});
      if (!entry->IsDirectory() || !visited.insert(entry->data_offset).second) continue;
      if (auto child = ReadDirEntry(archive, entry->data_offset))
        pending.emplace_back(*child, std::move(names));
    }
  }
  return out;
}
