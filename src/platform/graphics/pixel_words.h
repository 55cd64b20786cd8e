#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Storage for pictures. A buffer of a full screen or more asks the kernel for huge pages: making
// one then costs a few page faults instead of about nine hundred, which on a virtual machine is
// most of what loading a picture costs. Smaller buffers come from the plain heap.
template <typename T>
struct PixelAllocator {
  using value_type = T;

  PixelAllocator() = default;
  template <typename U>
  PixelAllocator(const PixelAllocator<U>&) noexcept {}

  T* allocate(size_t count);
  void deallocate(T* pointer, size_t count) noexcept;

  friend bool operator==(PixelAllocator, PixelAllocator) { return true; }
};

extern template struct PixelAllocator<uint32_t>;
extern template struct PixelAllocator<uint8_t>;

using PixelWords = std::vector<uint32_t, PixelAllocator<uint32_t>>;
using PixelBytes = std::vector<uint8_t, PixelAllocator<uint8_t>>;
