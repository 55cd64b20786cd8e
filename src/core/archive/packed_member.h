#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The compression of folder-archive members: a 9-byte head (unpacked size, packed size, escape
// byte) and tokens of literals and back-references.

inline constexpr size_t kPackedMemberHeadSize = 9;
inline constexpr size_t kPackedMatchMinLength = 4;
inline constexpr size_t kPackedMatchMaxLength = 8195;
inline constexpr size_t kPackedMatchMaxDistance = size_t{1} << 24;
// The most output one token byte can give: a match of 8195 bytes costs at least 4 bytes.
inline constexpr uint64_t kPackedMemberMaxExpansion = 2049;

// The unpacked size, or none for a damaged stream. With an output of no storage (data() null)
// only the head is read; otherwise the output must hold exactly the unpacked size, and the
// tokens must fill it without writing past it or copying from before its start.
std::optional<uint32_t> DecodePackedMember(std::span<const uint8_t> stream,
                                           std::span<uint8_t> output);
