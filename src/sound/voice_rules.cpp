/*
 * Matches a sound name against character prefixes and voice-filter names by substring search. Bit
 * masks in the settings switch voices off, and per-character volume cells scale them.
 */
#include "sound/voice_rules.h"

#include <algorithm>

#include "common/sjis.h"
#include "core/config/game_config.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

constexpr int kVoicePrefixCount = 16;

bool Contains(std::string_view name, std::string_view part) {
  return FindText(name, part) != std::string_view::npos;
}

int32_t VoiceVolumeCell(int index) {
  return std::clamp<int32_t>(gSettings[static_cast<size_t>(SettingVoiceVolumes + index)], 0, 255);
}

bool Bit(int cell, int bit) {
  return (static_cast<uint32_t>(gSettings[static_cast<size_t>(cell)]) >> bit) & 1u;
}

}  // namespace

bool IsVoiceDisabled(std::string_view name) {
  // Bit i of the prefix mask pairs with prefix i, and bit j of the filter mask with entry j; any
  // match whose bit is set disables the voice.
  for (int i = 0; i < kVoicePrefixCount; ++i)
    if (Bit(SettingPrefixVoiceOffBits, i) && Contains(name, gVoicePrefixes[i])) return true;
  for (int j = 0; j < kVoiceFilterCount; ++j)
    if (Bit(SettingVoiceOffBits, j) && Contains(name, gVoiceFilterNames[j])) return true;
  return false;
}

int32_t GetCharacterVoiceVolume(std::string_view name) {
  const std::string upper = ToUpperAscii(name);
  // The scan stops at the first empty prefix, so prefixes after a gap are never tried. Example:
  // factor 256 with cell 128 gives 256 × 128 / 255 = 128.
  for (int i = 0; i < kVoicePrefixCount && !gVoicePrefixes[i].empty(); ++i) {
    if (Contains(upper, gVoicePrefixes[i]))
      return static_cast<int32_t>(int64_t{gVoicePrefixFactors[i]} * VoiceVolumeCell(i) / 255);
  }
  for (int j = 0; j < kVoiceFilterCount; ++j) {
    if (!Contains(upper, gVoiceFilterNames[j])) continue;
    const int32_t link = gVoiceFilterY[j];
    // An entry with x -1 and a valid y borrows entry y's cell. A filter match returns the cell
    // (0..255) itself, so 255 is just under unscaled.
    const bool linked = gVoiceFilterX[j] == -1 && link >= 0 && link < kVoiceFilterCount;
    return VoiceVolumeCell(linked ? link : j);
  }
  // No prefix or filter entry matched: unscaled.
  return 256;
}
