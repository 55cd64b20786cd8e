#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound_file.h"

// Where a track loops, in frames: from `start` up to `end` (0 = the end of the track). By default
// the whole track loops.
struct WadyLoop {
  uint32_t start = 0;
  uint32_t end = 0;
};

// A music stream (header and data) of 16-bit PCM, mono or stereo: each sample takes the code
// nearest to it, absolute or a step from the previous one, with the one scale that gives the
// least error over the track. Nothing, with the reason in `why`, for a sound or loop the player
// would refuse.
std::optional<std::vector<uint8_t>> EncodeWady(const DecodedSound& sound, WadyLoop loop,
                                               std::string* why);
