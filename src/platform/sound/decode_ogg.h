#pragma once

#include <cstdint>
#include <optional>

#include "platform/file_ops.h"
#include "platform/sound/decoded_sound.h"

// Decodes a whole Ogg Vorbis stream read through the file-operation table, from the handle's
// start. The handle stays open. Chained streams whose links differ in rate or channels, more
// than two channels and read errors are refused.
std::optional<DecodedSound> DecodeOgg(const FileOpTable& ops, uint32_t handle);
