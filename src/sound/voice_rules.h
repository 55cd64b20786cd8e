#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Per-character voice rules: which voices are switched off and how loud each character speaks,
// from the configured character prefixes and the voice filter of the system definitions.

inline constexpr int kVoiceFilterCount = 32;

// The voice filter, filled by the system definitions: name prefixes; an x of -1 links entry j to
// the volume of entry gVoiceFilterY[j].
inline std::array<std::string, kVoiceFilterCount> gVoiceFilterNames;
inline std::array<int32_t, kVoiceFilterCount> gVoiceFilterX{};
inline std::array<int32_t, kVoiceFilterCount> gVoiceFilterY{};

// Whether the voice of the character a name belongs to is switched off (the name searched as
// given).
bool IsVoiceDisabled(std::string_view name);

// The character's voice factor, 256 = unscaled: from the first configured prefix the upper-cased
// name contains, else from the first filter entry it contains.
int32_t GetCharacterVoiceVolume(std::string_view name);
