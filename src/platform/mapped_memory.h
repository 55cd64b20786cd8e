#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Large tables kept out of the heap: a file mapped read-only and paged in as it is read, or
// zero-filled memory that takes no room until its pages are written.
class MappedMemory {
 public:
  MappedMemory() = default;
  ~MappedMemory();
  MappedMemory(MappedMemory&& other) noexcept;
  MappedMemory& operator=(MappedMemory&& other) noexcept;
  MappedMemory(const MappedMemory&) = delete;
  MappedMemory& operator=(const MappedMemory&) = delete;

  // The whole file (engine path, read as HostReadPath finds it), read-only, for reads scattered
  // over it. Empty when it cannot be opened, is empty or cannot be mapped.
  static MappedMemory MapFileReadOnly(std::string_view engine_path);
  // `bytes` of zeros, writable, committed page by page as they are written. Empty on failure.
  static MappedMemory ReserveZeroed(size_t bytes);

  bool Empty() const { return data_ == nullptr; }
  size_t Size() const { return size_; }
  const uint8_t* Data() const { return data_; }
  // nullptr for a read-only mapping.
  uint8_t* WritableData() const { return writable_ ? data_ : nullptr; }

 private:
  MappedMemory(uint8_t* data, size_t size, bool writable)
      : data_(data), size_(size), writable_(writable) {}
  void Release();

  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  bool writable_ = false;
};
