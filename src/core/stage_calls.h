#pragma once

#include <string>

#include "common/late_call.h"

// What input and the return to script mode ask of the stage and the sound; each binds its
// function when it is built, and an unbound call does nothing.
struct StageCalls {
  // Layers: the zoomable composite background, the overlay picture (its graph and name, without a
  // transition), emotion symbols, standing characters and script objects (-1: all), the face.
  LateCall<void()> ClearZoomBackground;
  LateCall<void()> DropOverlayImage;
  LateCall<void(int slot)> RemoveManpu;
  LateCall<void(int slot)> DeleteCharacter;
  LateCall<void(int object)> DeleteScriptObject;
  LateCall<void(const std::string& name, int transition)> LoadFace;

  // A click cuts the running transition short: its type becomes 0 and its captured picture goes.
  LateCall<void()> CancelTransition;
  // A click stops the frame animation: its frame graph goes.
  LateCall<void()> DeleteAnimFrameGraph;
  // The panic picture's graph goes when the picture is closed.
  LateCall<void()> DeletePanicPicture;

  // Sound.
  LateCall<void()> StopVoice;
  LateCall<void()> StopSoundEffect;
  LateCall<void()> FadeOutSoundEffect;
  LateCall<void(const std::string& name)> PlayBackgroundVoice;
  // Forgets the background voice's name kept for saved games.
  LateCall<void()> ClearBackgroundVoiceName;
  LateCall<void(int track)> PlayBgm;
  LateCall<void(int channel)> StopLoopSound;
  // Sets every playing sound's volume again (after the panic picture muted them).
  LateCall<void()> RefreshVolumes;
};

extern StageCalls gStageCalls;
