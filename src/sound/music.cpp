/*
 * Starts, stops and fades the music, either as a stream of the music archive or as an Ogg file,
 * chosen by gUseWadyBgm. SysResumeBgm records every request, and SysCurrentBgm the track taken as
 * playing. An Ogg fade is driven by gBgmFadeCounter and gBgmFadeRate.
 */
#include "sound/music.h"

#include <cstdio>
#include <string>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/archive/archive_tables.h"
#include "core/archive/bgm_archive.h"
#include "core/config/game_config.h"
#include "platform/sound_handles.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/sound_volume.h"
#include "sound/wady_player.h"

namespace {

constexpr int32_t kOggFadeStart = 3000;

// `where` names what was searched for the track, for the author.
void ReportMissingTrack(int n, bool report, const std::string& name, const std::string& where) {
  // Reported only for real track numbers and only when the caller asks for it.
  if (report && n >= 1) {
    ReportScriptError(1, "BGM: " + name + Sjis(" がない"),
                      "music track " + std::to_string(n) + ": no " + where);
  }
}

void PlayStream(int n, bool report) {
  const std::string name = BgmEntryName(n);
  if (gBgmArchive.Find(name) < 0) {
    ReportMissingTrack(n, report, name, "entry " + name + " in " + gBgmArchive.file_name);
    return;
  }
  PlayBgmFromArchive(n);
}

void PlayOgg(int n, bool report) {
  char name[32];
  // Example: track 7 gives "zt_ogmBGM07.OGG"; %02d pads to two digits.
  std::snprintf(name, sizeof name, "zt_ogmBGM%02d.OGG", n);
  const int handle = LoadSoundMem(name);
  if (handle == -1) {
    ReportMissingTrack(n, report, name, std::string("file ") + name + " in the title folder");
    return;
  }
  gBgmSoundHandle = handle;
  // Tracks without a configured loop position loop from their start.
  const bool configured = n >= 1 && n <= static_cast<int>(gBgmLoopPositions.size());
  // Track 1's loop position is at index 0.
  SetLoopPosSoundMem(configured ? gBgmLoopPositions[static_cast<size_t>(n - 1)] : 0, handle);
  ChangeVolumeSoundMem(ApplyMasterVolume(GetVolumeSetting(kMusicVolume)), handle);
  // With SysBgmOnce nonzero the track plays once instead of looping.
  PlaySoundMem(handle, gSystemVariables[SysBgmOnce] != 0 ? DX_PLAYTYPE_BACK : DX_PLAYTYPE_LOOP, 1);
  gBgmFadeCounter = 0;
}

void StartBgm(int n, bool report) {
  // Recorded before any check, even when sound is not ready or the track is already current.
  gSystemVariables[SysResumeBgm] = n;
  if (!gDirectSoundReady) return;
  if (n == 0) {
    if (gUseWadyBgm) {
      StopWadyStream();
    } else {
      DeleteOggBgm();
    }
    gSystemVariables[SysCurrentBgm] = 0;
    return;
  }
  // The same number as the current track leaves it playing untouched.
  if (n == gSystemVariables[SysCurrentBgm]) return;
  if (gUseWadyBgm) {
    StopWadyStream();
    // Current is set before the refusal check and the lookup, so a refused or missing track still
    // counts as current and repeating it does nothing.
    gSystemVariables[SysCurrentBgm] = n;
    if (!SoundRefused(SoundPlayer::kStreamedMusic)) PlayStream(n, report);
    return;
  }
  DeleteOggBgm();
  gSystemVariables[SysCurrentBgm] = n;
  if (!SoundRefused(SoundPlayer::kOggMusic)) PlayOgg(n, report);
}

}  // namespace

// The fade ends with its track, so that it neither holds the sound update back nor ends a later
// track.
void DeleteOggBgm() {
  StopSoundMem(gBgmSoundHandle);
  DeleteSoundMem(gBgmSoundHandle);
  gBgmSoundHandle = -1;
  gBgmFadeCounter = 0;
}

void PlayBgm(int n) {
  StartBgm(n, true);
}

void PlayOwnBgm(int n) {
  StartBgm(n, false);
}

void StartBgmFadeOut(int rate) {
  gSystemVariables[SysCurrentBgm] = 0;
  if (gUseWadyBgm) {
    SetWadyFadeRate(rate);
    return;
  }
  if (gBgmSoundHandle != -1 && rate != 0) {
    // The fade needs both an Ogg handle and a nonzero rate; with rate 0 the track keeps playing
    // although no longer current.
    gBgmFadeCounter = kOggFadeStart;
    gBgmFadeRate = rate;
  }
}
