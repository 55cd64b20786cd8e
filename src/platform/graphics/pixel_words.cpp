/*
 * Carries out PixelAllocator's two calls. Requests under one 2 MiB huge page are served by calloc.
 * Larger ones get an anonymous mapping rounded up to whole huge pages, starting on a huge-page
 * boundary, with huge pages advised. deallocate repeats allocate's size test on the count it is
 * given, so it must receive the same count allocate did.
 */
#include "platform/graphics/pixel_words.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

bool IsLarge(size_t bytes) {
  return bytes >= kHugePage;
}

size_t HugePagesFor(size_t bytes) {
  // Rounds up to whole huge pages, e.g. 3 MiB of pixels maps 4 MiB.
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// Fresh zeroed pages starting on a huge-page boundary: a mapping one huge page longer, cut to it.
void* MapHugePages(size_t size) {
  void* mapped =
      mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
  // The mapping is one huge page longer than needed, so the next boundary up from start still
  // leaves size bytes inside it; the unused head is unmapped here.
  const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > start) munmap(mapped, aligned - start);
  const uintptr_t end = start + size + kHugePage;
  // The tail past aligned + size is unmapped as well.
  if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
  return reinterpret_cast<void*>(aligned);
}

}  // namespace

template <typename T>
T* PixelAllocator<T>::allocate(size_t count) {
  // Guards count * sizeof(T) against wrapping.
  if (count > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
  size_t bytes = count * sizeof(T);
  if (!IsLarge(bytes)) {
    // A zero count still asks for one element, so a non-null pointer comes back; calloc zeroes
    // small buffers just as fresh mappings are zeroed.
    void* memory = std::calloc(count == 0 ? 1 : count, sizeof(T));
    if (!memory) throw std::bad_alloc();
    return static_cast<T*>(memory);
  }
  size_t size = HugePagesFor(bytes);
  void* memory = MapHugePages(size);
  if (!memory) throw std::bad_alloc();
  // Only advice: where the kernel declines, the buffer works the same with small pages.
  madvise(memory, size, MADV_HUGEPAGE);
  return static_cast<T*>(memory);
}

template <typename T>
void PixelAllocator<T>::deallocate(T* pointer, size_t count) noexcept {
  size_t bytes = count * sizeof(T);
  if (IsLarge(bytes)) {
    // The length unmapped must equal the mapped length, rounded the same way.
    munmap(pointer, HugePagesFor(bytes));
  } else {
    std::free(pointer);
  }
}

template struct PixelAllocator<uint32_t>;
template struct PixelAllocator<uint8_t>;
