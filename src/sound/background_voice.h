#pragma once

#include <array>
#include <cstdint>
#include <string>

// The two background-voice channels: voices that loop under the scene, held silent while the
// voice channel holds a voice.

inline std::array<int32_t, 2> gBackgroundVoiceHandles = {-1, -1};
// The character factor of the voice last loaded into either channel.
inline int32_t gBackgroundVoiceFactor = 256;
// The text of the last background-voice command ("" after "OFF"), kept for saved games.
inline std::string gBackgroundVoiceName;

// Stops both channels, then loops the voice a text names in channel A, or with "NAME.NAME" two
// voices in channels A and B. An empty text or "OFF" only stops them.
void PlayBackgroundVoice(const std::string& text);
void ClearBackgroundVoiceName();
