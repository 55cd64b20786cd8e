#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The kinds of objects behind handles. Each table tags its handles with its kind, so a handle of
// one kind given where another is expected names nothing.
enum class HandleKind : uint32_t { kGraph = 1, kSoftImage, kSound, kKeyInput };

// Objects behind the int handles of the platform layer (graphs, sounds, ...). A handle carries
// its slot, its table's kind and the slot's generation, so a deleted or never-made handle finds
// nothing, and a handle value is never given out twice in a run: a slot whose generations are
// used up retires. Generations start at 1, so -1 and 0 are never handles. Not thread-safe: the
// owner locks when another thread shares the table.
template <typename T>
class HandleTable {
 public:
  explicit HandleTable(HandleKind kind) : tag_(static_cast<uint32_t>(kind) << kIndexBits) {}

  // The new object's handle, or -1 when every slot is taken or retired.
  int Add(T value) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else if (slots_.size() < kMaxSlots) {
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    } else {
      return -1;
    }
    Slot& slot = slots_[index];
    slot.value.emplace(std::move(value));
    ++live_;
    return HandleOf(index);
  }

  // nullptr for -1, a deleted handle or one never made.
  T* Get(int handle) {
    Slot* slot = Find(handle);
    return slot ? &*slot->value : nullptr;
  }
  const T* Get(int handle) const { return const_cast<HandleTable*>(this)->Get(handle); }

  // False when the handle names nothing.
  bool Remove(int handle) {
    Slot* slot = Find(handle);
    if (!slot) return false;
    slot->value.reset();
    --live_;
    if (++slot->generation <= kMaxGeneration)
      free_.push_back(static_cast<uint32_t>(slot - slots_.data()));
    return true;
  }

  void Clear() {
    for (size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].value) Remove(HandleOf(i));
  }

  // How many objects live now.
  size_t Count() const { return live_; }

  // Calls f(handle, object) for every live object, in slot order.
  template <typename F>
  void ForEach(F&& f) {
    for (size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].value) f(HandleOf(i), *slots_[i].value);
  }

 private:
  static constexpr uint32_t kIndexBits = 20;
  static constexpr uint32_t kKindBits = 3;
  static constexpr uint32_t kGenerationShift = kIndexBits + kKindBits;
  static constexpr uint32_t kMaxSlots = 1u << kIndexBits;
  static constexpr uint32_t kMaxGeneration = (1u << (31 - kGenerationShift)) - 1;

  struct Slot {
    std::optional<T> value;
    uint32_t generation = 1;
  };

  int HandleOf(size_t index) const {
    return static_cast<int>((slots_[index].generation << kGenerationShift) | tag_ | index);
  }

  Slot* Find(int handle) {
    if (handle < 0) return nullptr;
    uint32_t bits = static_cast<uint32_t>(handle);
    uint32_t index = bits & (kMaxSlots - 1);
    if (index >= slots_.size() || (bits & kKindMask) != tag_) return nullptr;
    Slot& slot = slots_[index];
    if (!slot.value || slot.generation != bits >> kGenerationShift) return nullptr;
    return &slot;
  }

  static constexpr uint32_t kKindMask = ((1u << kKindBits) - 1) << kIndexBits;

  uint32_t tag_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t live_ = 0;
};
