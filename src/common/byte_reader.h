#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Little-endian reads over bytes that came from a file. Every read is checked: a read that would
// pass the end yields std::nullopt and leaves the position where it was.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data, size_t position = 0)
      : data_(data), position_(position <= data.size() ? position : data.size()) {}

  size_t Position() const { return position_; }
  size_t Size() const { return data_.size(); }
  size_t Remaining() const { return data_.size() - position_; }

  bool Seek(size_t position);
  bool Skip(size_t count);

  std::optional<uint8_t> U8();
  std::optional<uint16_t> U16();
  std::optional<uint32_t> U32();
  std::optional<uint64_t> U64();
  std::optional<int16_t> I16();
  std::optional<int32_t> I32();
  std::optional<std::span<const uint8_t>> Bytes(size_t count);
  // Text up to (not including) a NUL that lies within the next max_length bytes; the NUL is
  // consumed. No NUL in reach is a failed read.
  std::optional<std::string_view> CString(size_t max_length);

 private:
  std::span<const uint8_t> data_;
  size_t position_;
};

// Single reads at an offset, for formats addressed by offsets rather than read in sequence.
std::optional<uint16_t> ReadU16At(std::span<const uint8_t> data, size_t offset);
std::optional<uint32_t> ReadU32At(std::span<const uint8_t> data, size_t offset);
std::optional<int16_t> ReadI16At(std::span<const uint8_t> data, size_t offset);
std::optional<int32_t> ReadI32At(std::span<const uint8_t> data, size_t offset);
