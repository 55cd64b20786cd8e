/*
 * Owns one memory mapping: a read-only view of a whole file, or a writable zero-filled anonymous
 * region that is reserved without committing memory up front. A move hands the mapping over and
 * leaves the source empty, and Release unmaps it, so a mapping is unmapped by exactly one object.
 * An empty object stands for every failure, including an empty file or a zero-byte request.
 */
#include "platform/mapped_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "platform/title_paths.h"

MappedMemory::~MappedMemory() {
  Release();
}

MappedMemory::MappedMemory(MappedMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      writable_(std::exchange(other.writable_, false)) {}

MappedMemory& MappedMemory::operator=(MappedMemory&& other) noexcept {
  if (this != &other) {
    // The mapping this object held is unmapped first, or it would be lost once the other's pointer
    // is taken.
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    writable_ = std::exchange(other.writable_, false);
  }
  return *this;
}

void MappedMemory::Release() {
  if (data_) munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
  writable_ = false;
}

MappedMemory MappedMemory::MapFileReadOnly(std::string_view engine_path) {
  std::string host = HostReadPath(engine_path);
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat status {};
  void* data = MAP_FAILED;
  size_t size = 0;
  // An empty file is not mapped, because mmap refuses a zero length; data stays MAP_FAILED and an
  // empty object comes back.
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    size = static_cast<size_t>(status.st_size);
    data = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  }
  // The mapping keeps the file's pages; the descriptor is not needed any more.
  close(fd);
  if (data == MAP_FAILED) return {};
  // Access is expected to jump around the file, so the kernel is told not to read ahead.
  madvise(data, size, MADV_RANDOM);
  return MappedMemory(static_cast<uint8_t*>(data), size, false);
}

MappedMemory MappedMemory::ReserveZeroed(size_t bytes) {
  if (bytes == 0) return {};
  void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (data == MAP_FAILED) return {};
  // A huge page would commit 2 MiB at the first byte written.
  madvise(data, bytes, MADV_NOHUGEPAGE);
  return MappedMemory(static_cast<uint8_t*>(data), bytes, true);
}
