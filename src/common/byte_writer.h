#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Little-endian writes that append to a byte vector; the writers of the engine's formats use it.
class ByteWriter {
 public:
  void U8(uint8_t value) { bytes_.push_back(value); }
  void U16(uint16_t value) { Le(value, 2); }
  void U32(uint32_t value) { Le(value, 4); }
  void U64(uint64_t value) { Le(value, 8); }
  void I16(int16_t value) { Le(static_cast<uint16_t>(value), 2); }
  void I32(int32_t value) { Le(static_cast<uint32_t>(value), 4); }
  void Bytes(std::span<const uint8_t> data) {
    bytes_.insert(bytes_.end(), data.begin(), data.end());
  }
  void Text(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
  void Zeros(size_t count) { bytes_.resize(bytes_.size() + count, 0); }
  // Overwrites bytes already written (offsets and sizes known only later). Returns false when
  // the field does not lie within what was written.
  bool PatchU16(size_t offset, uint16_t value) { return Patch(offset, value, 2); }
  bool PatchU32(size_t offset, uint32_t value) { return Patch(offset, value, 4); }

  size_t Size() const { return bytes_.size(); }
  const std::vector<uint8_t>& Data() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  void Le(uint64_t value, int count) {
    for (int i = 0; i < count; ++i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
  bool Patch(size_t offset, uint64_t value, size_t count) {
    if (offset > bytes_.size() || bytes_.size() - offset < count) return false;
    for (size_t i = 0; i < count; ++i) bytes_[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    return true;
  }

  std::vector<uint8_t> bytes_;
};
