#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/sound/decoded_sound.h"

// Decodes a whole MPEG audio file. A stream that changes rate or channels part-way is refused.
std::optional<DecodedSound> DecodeMp3(std::span<const uint8_t> file);
