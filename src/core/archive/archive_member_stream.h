#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/archive/folder_archive.h"

// One member of a folder archive opened for reading. A stored member is read from the archive
// file on demand; a packed one is unpacked whole when it is opened.
struct MemberStream {
  const FolderArchive* archive = nullptr;
  FolderArchiveFileEntry entry;
  bool at_end = false;  // set by a read at the end, cleared by any other read or a seek
  uint64_t position = 0;
  std::vector<uint8_t> unpacked;
};

// 0, or -1 when the archive has no such member or the member is damaged.
int OpenMemberStream(MemberStream& stream, const FolderArchive& archive, std::string_view path);
void CloseMemberStream(MemberStream& stream);
// Bytes read: at most up to the member's end; 0 at the end.
size_t ReadMemberStream(MemberStream& stream, void* buffer, size_t length);
// Origin 0 start, 1 current, 2 end; the position is held within 0..size. -1 for another origin.
int SeekMemberStream(MemberStream& stream, int64_t offset, int origin);
int64_t TellMemberStream(const MemberStream& stream);
// -1 while the end flag is set, else 0.
int EofMemberStream(const MemberStream& stream);
