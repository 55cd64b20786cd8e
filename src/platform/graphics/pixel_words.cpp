#include "platform/graphics/pixel_words.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

bool IsLarge(size_t bytes) {
  return bytes >= kHugePage;
}

size_t HugePagesFor(size_t bytes) {
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

template <typename T>
T* PixelAllocator<T>::allocate(size_t count) {
  if (count > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
  size_t bytes = count * sizeof(T);
  if (!IsLarge(bytes)) return static_cast<T*>(::operator new(bytes));
  size_t size = HugePagesFor(bytes);
  void* memory = std::aligned_alloc(kHugePage, size);
  if (!memory) throw std::bad_alloc();
  // Only advice: where the kernel declines, the buffer works the same with small pages.
  madvise(memory, size, MADV_HUGEPAGE);
  return static_cast<T*>(memory);
}

template <typename T>
void PixelAllocator<T>::deallocate(T* pointer, size_t count) noexcept {
  if (IsLarge(count * sizeof(T))) {
    std::free(pointer);
  } else {
    ::operator delete(pointer);
  }
}

template struct PixelAllocator<uint32_t>;
template struct PixelAllocator<uint8_t>;
