#include "platform/checksum.h"

#include <fcntl.h>
#include <unistd.h>
#include <xxhash.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/title_paths.h"

uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t length) {
  return static_cast<uint32_t>(crc32_z(crc, bytes, length));
}

FastHash::FastHash() : state_(XXH3_createState()) {
  XXH3_64bits_reset(static_cast<XXH3_state_t*>(state_));
}

FastHash::~FastHash() {
  XXH3_freeState(static_cast<XXH3_state_t*>(state_));
}

void FastHash::Add(const uint8_t* bytes, size_t length) {
  XXH3_64bits_update(static_cast<XXH3_state_t*>(state_), bytes, length);
}

uint64_t FastHash::Value() const {
  return XXH3_64bits_digest(static_cast<const XXH3_state_t*>(state_));
}

std::optional<uint64_t> FileFastHash(std::string_view path, uint64_t offset, uint64_t length) {
  const std::string host = HostReadPath(path);
  const int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // A piece that stays in the processor's cache between the read and the hash.
  std::vector<uint8_t> piece(256 * 1024);
  FastHash hash;
  uint64_t done = 0;
  while (done < length) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(piece.size(), length - done));
    const ssize_t got = pread(fd, piece.data(), want, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    hash.Add(piece.data(), static_cast<size_t>(got));
    done += static_cast<uint64_t>(got);
  }
  close(fd);
  if (done < length) return std::nullopt;
  return hash.Value();
}
