// Opens fuzzed bytes as a folder archive, looks members up, lists the tree and reads every
// member whole and through a member stream. The input is the archive unscrambled: it is
// scrambled with the default key before opening, so mutations land on the fields themselves.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/archive/archive_member_stream.h"
#include "core/archive/folder_archive.h"
#include "folder_archive_keys.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemoryFile file;
  static const FolderArchiveKey key = MakeFolderArchiveKey("");
  std::vector<uint8_t> bytes(data, data + size);
  ScrambleFolderArchive(bytes, key);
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
