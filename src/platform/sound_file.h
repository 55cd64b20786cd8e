#pragma once

#include <optional>
#include <string>

#include "platform/sound/decoded_sound.h"

// Opens a sound file through the current file-operation table (so archives apply) and decodes
// it whole; the format comes from the content, not the name: Ogg Vorbis, PCM WAV or MP3.
// Nothing for a file that is missing or does not decode.
std::optional<DecodedSound> LoadSoundFile(const std::string& path);
