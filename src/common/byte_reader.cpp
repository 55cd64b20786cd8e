/*
 * Implements ByteReader's little-endian reads and the single reads at an offset, all through
 * LoadLe, which fails rather than read past the end. Sequential reads move the position only when
 * they succeed.
 */
#include "common/byte_reader.h"

namespace {

template <typename T>
std::optional<T> LoadLe(std::span<const uint8_t> data, size_t offset) {
  // Written as a subtraction so offset plus size cannot overflow. For example, 3 bytes at offset 2
  // give 3 - 2 = 1 < 2, so a uint16_t read yields nullopt.
  if (offset > data.size() || data.size() - offset < sizeof(T)) return std::nullopt;
  uint64_t value = 0;
  // Byte i fills bits 8i to 8i+7; the cast to a signed type keeps the low bits, so bytes FF FF
  // read as int16_t -1.
  for (size_t i = 0; i < sizeof(T); ++i) value |= uint64_t{data[offset + i]} << (8 * i);
  return static_cast<T>(value);
}

}  // namespace

bool ByteReader::Seek(size_t position) {
  if (position > data_.size()) return false;
  position_ = position;
  return true;
}

bool ByteReader::Skip(size_t count) {
  if (count > Remaining()) return false;
  position_ += count;
  return true;
}

// Each generated read leaves the position where it was when LoadLe yields nullopt.
#define ZOLT_READER_FIELD(Name, Type)            \
  std::optional<Type> ByteReader::Name() {       \
    auto value = LoadLe<Type>(data_, position_); \
    if (value) position_ += sizeof(Type);        \
    return value;                                \
  }
ZOLT_READER_FIELD(U8, uint8_t)
ZOLT_READER_FIELD(U16, uint16_t)
ZOLT_READER_FIELD(U32, uint32_t)
ZOLT_READER_FIELD(U64, uint64_t)
ZOLT_READER_FIELD(I16, int16_t)
ZOLT_READER_FIELD(I32, int32_t)
#undef ZOLT_READER_FIELD

std::optional<std::span<const uint8_t>> ByteReader::Bytes(size_t count) {
  if (count > Remaining()) return std::nullopt;
  auto bytes = data_.subspan(position_, count);
  position_ += count;
  return bytes;
}

std::optional<std::string_view> ByteReader::CString(size_t max_length) {
  // The search stops at max_length or at the end, whichever comes first. For example, "ab\0"
  // yields "ab" and moves the position by 3, past the NUL.
  size_t reach = max_length < Remaining() ? max_length : Remaining();
  for (size_t i = 0; i < reach; ++i) {
    if (data_[position_ + i] == 0) {
      // The view points into data_, so it holds only while those bytes live.
      std::string_view text(reinterpret_cast<const char*>(data_.data() + position_), i);
      position_ += i + 1;
      return text;
    }
  }
  return std::nullopt;
}

std::optional<uint16_t> ReadU16At(std::span<const uint8_t> data, size_t offset) {
  return LoadLe<uint16_t>(data, offset);
}
std::optional<uint32_t> ReadU32At(std::span<const uint8_t> data, size_t offset) {
  return LoadLe<uint32_t>(data, offset);
}
std::optional<int16_t> ReadI16At(std::span<const uint8_t> data, size_t offset) {
  return LoadLe<int16_t>(data, offset);
}
std::optional<int32_t> ReadI32At(std::span<const uint8_t> data, size_t offset) {
  return LoadLe<int32_t>(data, offset);
}
