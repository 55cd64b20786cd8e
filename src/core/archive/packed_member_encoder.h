#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Packs bytes into the packed-member stream that DecodePackedMember reads: the escape byte is
// the least frequent byte, matches are found with hash chains. The stream may come out larger
// than the input; the caller decides whether to keep it. Input of 4 GiB or more is not packable.
std::vector<uint8_t> PackMemberBytes(std::span<const uint8_t> data);
