/*
 * Maps each sound category to the settings cell that holds its volume, and scales volumes by the
 * master volume. In ordinary mode each category has its own cell; in volume-set mode it uses one
 * of the volume-set cells. GetVolumeSetting reads and clamps that cell, capping the master's cell
 * by gMasterVolumeCeiling while the ramp runs. ApplyMasterVolume multiplies by the master and
 * gives 0 while sound is inactive or the panic picture shows. SoundRefused joins a player's rule
 * row with the current mode's switches, mute bits and zero volumes.
 */
#include "sound/sound_volume.h"

#include <algorithm>

#include "common/routing.h"
#include "core/config/game_config.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

// An out-of-range set falls back to 0 so the cell index built from it stays inside the
// SettingVolumeSets block.
int VolumeSet(int type) {
  int32_t set = gVolumeSetOfCategory[static_cast<size_t>(type)];
  return set >= 0 && set < SettingVolumeSetCount ? set : 0;
}

bool SettingOn(int cell) {
  return gSettings[static_cast<size_t>(cell)] != 0;
}

// One row of the refusal table.
struct RefusalRule {
  int type;                 // the category whose volume set and volume count
  bool set_zero_refuses;    // volume-set mode: a zero volume refuses
  int off_switch;           // ordinary mode: the switch besides "all sound off"; -1 none
  bool plain_zero_refuses;  // ordinary mode: a zero volume refuses
};

constexpr RefusalRule Rule(SoundPlayer player) {
  switch (player) {
    case SoundPlayer::kVoice:
      return {kVoiceVolume, true, SettingVoiceOff, false};
    case SoundPlayer::kSoundEffect:
      return {kSoundEffectVolume, true, SettingSoundEffectOff, true};
    case SoundPlayer::kSystemSound:
      return {kSystemSoundVolume, true, SettingSystemSoundOff, false};
    case SoundPlayer::kLoopSound:
      return {kLoopSoundVolume, true, -1, true};
    case SoundPlayer::kCrossfade:
      return {kLoopSoundVolume, false, SettingSystemSoundOff, false};
    case SoundPlayer::kBackgroundVoice:
      return {kBackgroundVoiceVolume, true, SettingVoiceOff, false};
    // The music switch, not the voice switch, refuses music.
    case SoundPlayer::kStreamedMusic:
      return {kMusicVolume, false, SettingMusicOff, false};
    case SoundPlayer::kOggMusic:
      return {kMusicVolume, true, SettingMusicOff, false};
  }
  return {};
}

}  // namespace

int VolumeSettingCell(int type) {
  if (gVolumeSetMode) return SettingVolumeSets + VolumeSet(type);
  switch (type) {
    case kMasterVolume:
      return SettingMasterVolume;
    case kMusicVolume:
      return SettingMusicVolume;
    case kVoiceVolume:
      return SettingVoiceVolume;
    case kSoundEffectVolume:
      return SettingSoundEffectVolume;
    case kLoopSoundVolume:
      // With gLoopSeFollowsSeVolume 1, loop sounds share the sound-effect cell and system sounds
      // take the fifth cell; otherwise the two swap. Background voices and any other type always
      // use the fifth cell.
      return gLoopSeFollowsSeVolume == 1 ? SettingSoundEffectVolume : SettingFifthVolume;
    case kSystemSoundVolume:
      return gLoopSeFollowsSeVolume == 1 ? SettingFifthVolume : SettingSoundEffectVolume;
    default:
      return SettingFifthVolume;
  }
}

int GetVolumeSetting(int type) {
  if (type < 0 || type >= kVolumeTypeCount) return 0;
  const int cell = VolumeSettingCell(type);
  const int32_t stored = std::clamp<int32_t>(gSettings[static_cast<size_t>(cell)], 0, kMaxVolume);
  // The cap is by cell, so in volume-set mode a category whose set equals the master's is capped
  // too. Example: ceiling 100, stored 200 gives 100; ceiling -1 means no ramp.
  if (gMasterVolumeCeiling < 0 || cell != VolumeSettingCell(kMasterVolume)) return stored;
  return std::min(stored, gMasterVolumeCeiling);
}

int MovieVolume() {
  auto setting = [](int cell) { return std::clamp<int32_t>(gSettings[cell], 0, 255); };
  // Reads the ordinary cells whatever the mode. Example: 255 × 255 / 2048 = 31 gives 6280 + 3720 =
  // 10000; master 10 with effects 255 gives d 1, so 6400.
  int d = setting(SettingMasterVolume) * setting(SettingSoundEffectVolume) / 2048;
  return d == 0 ? 0 : 6280 + 120 * d;
}

int ApplyMasterVolume(int64_t v) {
  if (gSoundActive == 0 || gOverlayScreen == kOverlayPanicPicture) return 0;
  // Example: v 255 at master 255 gives 255 × 255 / 256 = 254; at master 128 it gives 127. The
  // clamp bounds negative or oversized v.
  return static_cast<int>(std::clamp<int64_t>(v * GetVolumeSetting(kMasterVolume) / 256, 0, 255));
}

bool VolumeSetMuted(int type) {
  // Bit n of the mutes cell mutes set n, so categories sharing a set also share its mute.
  return (static_cast<uint32_t>(gSettings[SettingVolumeSetMutes]) >> VolumeSet(type)) & 1u;
}

bool SoundRefused(SoundPlayer player) {
  const RefusalRule rule = Rule(player);
  // The master set's mute bit refuses every player; the rule's ordinary-mode off switch is not
  // consulted here.
  if (gVolumeSetMode) {
    return VolumeSetMuted(kMasterVolume) || VolumeSetMuted(rule.type) ||
           (rule.set_zero_refuses && GetVolumeSetting(rule.type) == 0);
  }
  // SettingMuteAll refuses every player; loop sounds have no off switch of their own.
  return SettingOn(SettingMuteAll) || (rule.off_switch >= 0 && SettingOn(rule.off_switch)) ||
         (rule.plain_zero_refuses && GetVolumeSetting(rule.type) == 0);
}
