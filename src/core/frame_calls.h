#pragma once

#include "common/late_call.h"

// What the frame loop and the shut-down ask of the subsystems above the core; each binds its
// function when it is built, and an unbound call does nothing.
struct FrameCalls {
  // The per-frame sound update (music streaming, fades, loop sounds).
  LateCall<void()> UpdateSound;
  // Hands new input to the screen in front; true when an event was used.
  LateCall<bool()> PollInput;
  // Brings the quick buttons' hover state up to date under the mouse.
  LateCall<void()> HitTestQuickButtons;
  LateCall<void()> TickBacklogList;
  LateCall<void()> TickConfigScreen;
  LateCall<void()> TickTitleOverlay;
  // Ends the shown page: commits it to the backlog and frees its glyphs.
  LateCall<void()> ClearMessage;
  LateCall<bool()> IsVoicePlaying;
  LateCall<bool()> IsSoundEffectPlaying;
  // The emotion-symbol programs.
  LateCall<void()> RunManpus;
  LateCall<void()> TickBattleHook;
  LateCall<void()> UpdateStaffRoll;
  // Composes the whole picture on the back buffer; sets gFramesBehind back to 0.
  LateCall<void()> DrawScreen;
  // Switches between window (0), full screen (1) and the maximised borderless window (2).
  LateCall<void(int mode)> SetScreenMode;
  // Slot 0 is the system data file.
  LateCall<void(int slot)> SaveGame;
};

extern FrameCalls gFrameCalls;
