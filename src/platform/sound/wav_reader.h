#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/sound/decoded_sound.h"

// Integer PCM WAV (8, 16, 24 or 32 bits, mono or stereo) to 16-bit samples. A data chunk that
// claims more than the file holds yields the whole frames that are there.
std::optional<DecodedSound> DecodeWav(std::span<const uint8_t> file);
