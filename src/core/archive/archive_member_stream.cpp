/*
 * Gives file-like reading of one folder-archive member. Open looks the member up and resets the
 * stream; a packed member is then unpacked whole into the stream's buffer. Read, seek, tell and
 * eof all work on the shared position and end flag. A packed member is read by copying from the
 * buffer, and a stored member's bytes are fetched from the archive file at the current position on
 * every read. Open must come before the other calls; close frees the buffer and clears the archive
 * pointer.
 */
#include "core/archive/archive_member_stream.h"

#include <algorithm>
#include <cstring>

int OpenMemberStream(MemberStream& stream, const FolderArchive& archive, std::string_view path) {
  auto entry = FindArchiveEntry(archive, path);
  if (!entry) return -1;
  // The stream is reset before either check, so even a failed open leaves it holding the entry at
  // position 0.
  stream = MemberStream{&archive, *entry, false, 0, {}};
  if (entry->packed_size) return ReadFolderArchiveMember(archive, *entry, stream.unpacked) ? 0 : -1;
  return MemberDataInFile(archive, *entry) ? 0 : -1;
}

void CloseMemberStream(MemberStream& stream) {
  stream.unpacked.clear();
  stream.unpacked.shrink_to_fit();
  stream.archive = nullptr;
}

size_t ReadMemberStream(MemberStream& stream, void* buffer, size_t length) {
  if (stream.at_end) return 0;
  // Seek clamps the position to 0..size and read never moves past size, so this subtraction does
  // not wrap.
  uint64_t left = stream.entry.size - stream.position;
  if (left == 0) {
    stream.at_end = true;
    return 0;
  }
  // Example: with size 100, position 90 and length 64, this returns 10 bytes, and the next call
  // sets at_end and returns 0.
  if (length > left) length = static_cast<size_t>(left);
  if (stream.entry.packed_size) {
    std::memcpy(buffer, stream.unpacked.data() + stream.position, length);
  } else if (!ReadStoredMemberBytes(*stream.archive, stream.entry, stream.position,
                                    std::span(static_cast<uint8_t*>(buffer), length))) {
    // A failed stored read returns 0 and leaves the position and end flag unchanged.
    return 0;
  }
  stream.at_end = false;
  stream.position += length;
  return length;
}

int SeekMemberStream(MemberStream& stream, int64_t offset, int origin) {
  // Sizes were checked against the archive file, so they fit an int64.
  int64_t size = static_cast<int64_t>(stream.entry.size);
  int64_t base;
  switch (origin) {
    case 0:
      base = 0;
      break;
    case 1:
      base = static_cast<int64_t>(stream.position);
      break;
    case 2:
      base = size;
      break;
    default:
      return -1;
  }
  int64_t target;
  // On overflow the target goes to the nearer limit: 0 for a negative offset, the size for a
  // positive one.
  if (__builtin_add_overflow(base, offset, &target)) target = offset < 0 ? 0 : size;
  // Example: size 100, origin 1 at position 30, offset 90 gives 120, which is held at 100; seeking
  // past either end is not an error.
  stream.position = static_cast<uint64_t>(std::clamp<int64_t>(target, 0, size));
  stream.at_end = false;
  return 0;
}

int64_t TellMemberStream(const MemberStream& stream) {
  return static_cast<int64_t>(stream.position);
}

int EofMemberStream(const MemberStream& stream) {
  return stream.at_end ? -1 : 0;
}
