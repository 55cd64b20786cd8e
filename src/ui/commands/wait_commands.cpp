/*
 * Runs the script commands that pause the script. They sleep for a time, wait for voice, sound
 * effects or a background zoom, stop skipping, fade the message window, and end the frame. Skip
 * mode shortens or drops most waits. In the staff-roll scene, empty lines and sleeps go to the
 * extras calls, which must be bound. Each handler reads its operands before the damage check and
 * returns an End helper for its slot. HandleVsync alone ends with EndStop, and it also clears the
 * gStepAgain flag that text lines raise while skipping.
 */
#include <string>

#include "common/message_state.h"
#include "common/routing.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/extras_calls.h"
#include "core/loop/frame_clock.h"
#include "script/command_table.h"
#include "script/instruction.h"
#include "script/step_loop.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/sound_channels.h"
#include "ui/commands/ui_commands.h"
#include "ui/window/window_fade.h"

namespace {

bool Skipping() {
  return gSkipMode != 0;
}

bool InStaffRoll() {
  return gSceneMode == kSceneStaffRoll;
}

int HandleEmptyLine(InstructionRecord& record) {
  if (InStaffRoll()) {
    if (!gExtrasCalls.AddStaffRollLine.IsBound()) return EndNotBuilt(record);
    // The staff roll gets a blank line; outside it the command only moves on.
    gExtrasCalls.AddStaffRollLine("");
  }
  return EndGoOn(record.Slot());
}

int HandleStop(InstructionRecord& record) {
  // Both the skip mode and its copy in the system variables are cleared, so the two do not
  // disagree.
  gSkipMode = 0;
  gSystemVariables[SysSkipCopy] = 0;
  return EndYield(record.Slot());
}

int HandleWindowFade(InstructionRecord& record) {
  int ms = record.I16();
  if (record.Damaged()) return EndDamaged(record);
  // One handler serves both opcodes; WindowOpen fades in and every other bound opcode fades out.
  if (record.Opcode() == kOpWindowOpen) {
    StartWindowFadeIn(ms);
  } else {
    StartWindowFadeOut(ms);
  }
  return EndYield(record.Slot());
}

int HandleSleep(InstructionRecord& record) {
  int ms = record.I16();
  if (record.Damaged()) return EndDamaged(record);
  if (InStaffRoll()) {
    if (!gExtrasCalls.FreezeStaffRoll.IsBound()) return EndNotBuilt(record);
    gExtrasCalls.FreezeStaffRoll();
  }
  bool shortened = Skipping() || gSettings[SettingShortEffects] != 0;
  // For example, while skipping with SysForceEffects at 0, gWaitTimer is left as it was. With
  // SysForceEffects set, the full ms is used even when skipping or when short effects are on.
  if (!shortened || gSystemVariables[SysForceEffects] != 0) gWaitTimer = ms;
  return EndYield(record.Slot());
}

int HandleUntil(InstructionRecord& record) {
  enum What { kVoiceOrEffect, kVoice, kEffect, kZoom };
  int what = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  // While skipping, no wait is set and the unknown-value check below is also skipped.
  if (Skipping()) return EndGoOn(record.Slot());
  bool zooming = gSystemVariables[SysBackgroundZoomFrames] != 0;
  switch (what) {
    case kVoiceOrEffect:
      if (IsVoicePlaying() || IsSoundEffectPlaying()) gWaitState = kWaitVoiceAndSoundEffect;
      // In the voice-or-effect case a running zoom overrides the sound wait, because it is
      // assigned last.
      if (zooming) gWaitState = kWaitZoom;
      break;
    case kVoice:
      if (IsVoicePlaying()) gWaitState = kWaitVoice;
      break;
    case kEffect:
      if (IsSoundEffectPlaying()) gWaitState = kWaitSoundEffect;
      break;
    case kZoom:
      if (zooming) gWaitState = kWaitZoom;
      break;
    default:
      // An unknown value is reported but the record still yields, with gWaitState unchanged.
      ReportScriptError(1, Sjis("UNTIL: 待つものが不正: ") + std::to_string(what),
                        "UNTIL names nothing to wait for; play goes on");
      break;
  }
  return EndYield(record.Slot());
}

int HandleVsync(InstructionRecord& record) {
  // Clearing gStepAgain cancels the repeat that a text line requested while skipping.
  gStepAgain = 0;
  return EndStop(record.Slot());
}

int HandleGame(InstructionRecord& record) {
  return EndYield(record.Slot());
}

}  // namespace

void BindWaitCommands() {
  constexpr OpcodeOwner kUi = OpcodeOwner::kUi;
  BindCommandHandler(kUi, kOpEmptyLine, HandleEmptyLine);
  BindCommandHandler(kUi, kOpStop, HandleStop);
  BindCommandHandler(kUi, kOpWindowOpen, HandleWindowFade);
  BindCommandHandler(kUi, kOpWindowClose, HandleWindowFade);
  BindCommandHandler(kUi, kOpSleep, HandleSleep);
  BindCommandHandler(kUi, kOpUntil, HandleUntil);
  BindCommandHandler(kUi, kOpVsync, HandleVsync);
  BindCommandHandler(kUi, kOpGame, HandleGame);
}
