#pragma once

#include <string>

// The battle's sound players. None plays while the master's or the sound-effect category's
// volume set is muted or the sound-effect volume is 0; each plays once from the top at the
// sound-effect volume under the master volume.

inline constexpr int kEnemyVoiceSlot = 4;
inline constexpr int kPlayerVoiceSwapSlot = 8;  // the stage voice ReplaceBattleVoice changes

// Sound-effect slot 0..19.
void PlayBattleSound(int slot);
// The first of the kind's five copies that is not playing; nothing when all five play.
void PlayBattlePooledSound(int kind);
// Voice slot 0..19, unless it is empty or already playing.
void PlayBattleVoice(int slot);
// The slot's sound deleted, then the named one loaded into it; an empty name leaves it empty.
void SetBattleVoice(int slot, const std::string& name);
// Unless the slot's sound is playing: the slot takes the named sound and plays it.
void ReplaceBattleVoice(const std::string& name, int slot);
// Every voice slot deleted and emptied.
void ReleaseBattleVoices();
// Whether any voice slot is playing.
bool AnyBattleVoicePlaying();
