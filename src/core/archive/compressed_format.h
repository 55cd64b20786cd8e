#pragma once

#include <cstdint>
#include <span>

// True when the bytes begin as a format that is compressed already (PNG, JPEG, Ogg, MPEG
// program or video streams, MPEG audio with or without an ID3 tag). Packing such a member gains
// little, and a packed member is unpacked whole when it is opened, where a stored one streams.
bool IsCompressedFormat(std::span<const uint8_t> data);
