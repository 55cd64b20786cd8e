#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

// Storage for pictures. A buffer of a full screen or more is mapped from the kernel on huge pages:
// making one then costs a few page faults instead of about nine hundred, which on a virtual
// machine is most of what loading a picture costs, and freeing it gives the memory back at once.
// Every buffer comes zeroed, and elements made without a value (resize, a count alone) are left
// as the memory holds them: a fresh buffer is zero without being written twice, once by the
// kernel and again by the vector. (So a buffer that shrank grows back with its old values.)
template <typename T>
struct PixelAllocator {
  using value_type = T;

  PixelAllocator() = default;
  template <typename U>
  PixelAllocator(const PixelAllocator<U>&) noexcept {}

  T* allocate(size_t count);
  void deallocate(T* pointer, size_t count) noexcept;

  template <typename U>
  void construct(U* pointer) noexcept {
    ::new (static_cast<void*>(pointer)) U;
  }
  template <typename U, typename... Args>
  void construct(U* pointer, Args&&... args) {
    ::new (static_cast<void*>(pointer)) U(std::forward<Args>(args)...);
  }

  friend bool operator==(PixelAllocator, PixelAllocator) { return true; }
};

extern template struct PixelAllocator<uint32_t>;
extern template struct PixelAllocator<uint8_t>;

using PixelWords = std::vector<uint32_t, PixelAllocator<uint32_t>>;
using PixelBytes = std::vector<uint8_t, PixelAllocator<uint8_t>>;
