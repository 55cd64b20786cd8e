// Opens fuzzed bytes as a folder archive, looks members up, lists the tree and reads every
// member whole and through a member stream. The input is the archive unscrambled: it is
// scrambled with the default key before opening, so mutations land on the fields themselves.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/byte_reader.h"
#include "core/archive/archive_member_stream.h"
#include "core/archive/folder_archive.h"
#include "memory_file.h"

namespace {

void Scramble(std::vector<uint8_t>& bytes, const FolderArchiveKey& key) {
  ByteReader header(bytes, 2);
  auto version = header.U16();
  auto block_size = header.U32();
  std::optional<uint64_t> block_start;
  if (version == 6 && header.Skip(8)) {
    block_start = header.U64();
  } else if (version && header.Skip(4)) {
    block_start = header.U32();
  }
  ApplyFolderArchiveKey(bytes, 0, key);
  if (!version || *version < 5 || !block_size || !block_start) return;
  if (*block_start > bytes.size() || *block_size > bytes.size() - *block_start) return;
  // Versions 5 and 6 key the table block from its own start.
  auto block = std::span(bytes).subspan(*block_start, *block_size);
  ApplyFolderArchiveKey(block, *block_start, key);
  ApplyFolderArchiveKey(block, 0, key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemoryFile file;
  static const FolderArchiveKey key = MakeFolderArchiveKey("");
  std::vector<uint8_t> bytes(data, data + size);
  Scramble(bytes, key);
  file.Set(bytes);

  FolderArchive archive;
  if (OpenFolderArchive(archive, file.Path()) != 0) return 0;
  for (const char* path : {"A", "a\\B", "/A/B/C", "A\\", ""}) FindArchiveEntry(archive, path);
  std::vector<uint8_t> whole;
  char buffer[64];
  for (const FolderArchiveListing& listing : ListFolderArchive(archive)) {
    ReadFolderArchiveMember(archive, listing.entry, whole);
    std::string path;
    for (const std::string& name : listing.names) path += "\\" + name;
    MemberStream stream;
    if (OpenMemberStream(stream, archive, path) != 0) continue;
    ReadMemberStream(stream, buffer, sizeof buffer);
    SeekMemberStream(stream, -7, 2);
    ReadMemberStream(stream, buffer, sizeof buffer);
    CloseMemberStream(stream);
  }
  return 0;
}
