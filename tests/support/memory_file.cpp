/*
 * Gives tests an in-memory file that readers open through its /proc/self/fd path.
 */
#include "memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>

MemoryFile::MemoryFile() : fd_(memfd_create("zolt-memory-file", MFD_CLOEXEC)) {
  if (fd_ < 0) throw std::runtime_error("cannot make a memory file");
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() {
  close(fd_);
}

void MemoryFile::Set(std::span<const uint8_t> bytes) {
  // Truncating first drops old bytes when the new contents are shorter.
  if (ftruncate(fd_, 0) != 0 ||
      pwrite(fd_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("cannot write a memory file");
}
