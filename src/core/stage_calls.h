#pragma once

#include <cstdint>
#include <string>

#include "common/late_call.h"

// Core and script are one layer and call each other directly. This table is how they reach the
// stage above them (subsystem 3: layers, transitions, composition, graphics rebuild, emotion
// symbols, sound); the stage fills it in BindStageCalls(). It also stands in for stage Parts not
// built yet that the layers above the stage call. A slot nothing binds does nothing.
struct StageCalls : LateCallTable {
  StageCalls() : LateCallTable("gStageCalls") {}

  // Per frame.
  // The sound update (music streaming, fades, loop sounds).
  LateCall<void()> UpdateSound{this, "UpdateSound"};
  // The frame's end of the voice and sound-effect waits.
  LateCall<bool()> IsVoicePlaying{this, "IsVoicePlaying"};
  LateCall<bool()> IsSoundEffectPlaying{this, "IsSoundEffectPlaying"};
  // The emotion-symbol programs.
  LateCall<void()> RunManpus{this, "RunManpus"};
  // Composes the whole picture on the back buffer; sets gFramesBehind back to 0.
  LateCall<void()> DrawScreen{this, "DrawScreen"};

  // Start-up and rebuild.
  // Sets up the sound channels and the music streamer on the started sound device.
  LateCall<void()> InitSound{this, "InitSound"};
  // The cached picture of a name; an empty name empties the cache.
  LateCall<int(const std::string& name)> LoadImageCached{this, "LoadImageCached"};
  // Deletes every graph and makes them again from the kept soft images; full 1 also reloads the
  // scene's layers by name and rebuilds the screen in front.
  LateCall<void(int full)> RebuildGraphics{this, "RebuildGraphics"};
  // Rebuilds every graph after the library rebuilt its device.
  LateCall<void()> RestoreGraphicsCallback{this, "RestoreGraphicsCallback"};

  // Input routing.
  // A click cuts the running transition short: its type becomes 0 and its captured picture goes.
  LateCall<void()> CancelTransition{this, "CancelTransition"};
  // After an effect ended by a click has cleared gEffectRunning: sets it back to the hold of the
  // effects still running (the transition's, else 1 for a shake or a frame animation).
  LateCall<void()> SettleEffectRunning{this, "SettleEffectRunning"};
  // A click stops the frame animation: its frame graph goes.
  LateCall<void()> DeleteAnimFrameGraph{this, "DeleteAnimFrameGraph"};
  LateCall<void()> StopVoice{this, "StopVoice"};
  LateCall<void()> FadeOutSoundEffect{this, "FadeOutSoundEffect"};
  // Sets every playing sound's volume again (after the panic picture muted them).
  LateCall<void()> RefreshVolumes{this, "RefreshVolumes"};

  // Return to script mode: the layers (the zoomable composite background, the overlay picture
  // with its graph and name and no transition, emotion symbols, standing characters and script
  // objects with -1 for all, the face) and the sounds.
  LateCall<void()> ClearZoomBackground{this, "ClearZoomBackground"};
  LateCall<void()> DropOverlayImage{this, "DropOverlayImage"};
  LateCall<void(int slot)> RemoveManpu{this, "RemoveManpu"};
  LateCall<void(int slot)> DeleteCharacter{this, "DeleteCharacter"};
  LateCall<void(int object)> DeleteScriptObject{this, "DeleteScriptObject"};
  LateCall<void(const std::string& name, int transition)> LoadFace{this, "LoadFace"};
  LateCall<void()> StopSoundEffect{this, "StopSoundEffect"};
  LateCall<void(const std::string& name)> PlayBackgroundVoice{this, "PlayBackgroundVoice"};
  // Forgets the background voice's name kept for saved games.
  LateCall<void()> ClearBackgroundVoiceName{this, "ClearBackgroundVoiceName"};
  LateCall<void(int track)> PlayBgm{this, "PlayBgm"};
  LateCall<void(int channel)> StopLoopSound{this, "StopLoopSound"};

  // Layers reaching stage Parts above them.

  // Message text events.
  // 0 when the voice plays; non-zero when it was not played (missing, muted, switched off).
  LateCall<int(const std::string& name)> PlayVoice{this, "PlayVoice"};
  // A voice, else a sound effect, of that name in a text-sound slot.
  LateCall<void(const std::string& name)> PlayTextSound{this, "PlayTextSound"};
  LateCall<void(const std::string& name, int transition)> LoadBackground{this, "LoadBackground"};
  // Puts the picture name into the character slot, then lays out the standing characters.
  LateCall<void(int slot, const std::string& name, int transition)> PutSprite{this, "PutSprite"};

  // Music archive: the streamed-music player (the archive's file name, the stream's offset in it).
  LateCall<void(const std::string& file_name, int32_t offset)> PlayWady{this, "PlayWady"};

  // The title's picture-name filter: the costume (body) selection applied to a sprite name;
  // unbound, names pass unchanged.
  LateCall<std::string(const std::string& name)> ApplyNameVariant{this, "ApplyNameVariant"};
};

inline StageCalls gStageCalls;
