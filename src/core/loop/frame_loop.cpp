#include "core/loop/frame_loop.h"

#include "common/message_state.h"
#include "common/routing.h"
#include "core/archive/archive_file_layer.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/extras_calls.h"
#include "core/input/input_poll.h"
#include "core/loop/frame_clock.h"
#include "core/loop/screen_mode.h"
#include "core/pictures/debug_panes.h"
#include "core/stage_calls.h"
#include "core/ui_calls.h"
#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "script/interpreter.h"
#include "script/step_loop.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

constexpr int64_t kMaxLagAfterFrame = 10;
constexpr int64_t kMaxLagAfterPresent = 20;
constexpr int64_t kMaxIdleLag = 8;

int64_t Elapsed() {
  return static_cast<int64_t>(GetNowMillis()) - gFrameStartTime;
}

// The wait states that the frame itself ends: voice, sound effect and zoom waits.
void EndFinishedWait() {
  switch (gWaitState) {
    case kWaitVoice:
      if (!gStageCalls.IsVoicePlaying()) gWaitState = kWaitNone;
      break;
    case kWaitSoundEffect:
      if (!gStageCalls.IsSoundEffectPlaying()) gWaitState = kWaitNone;
      break;
    case kWaitVoiceAndSoundEffect:
      if (!gStageCalls.IsVoicePlaying() && !gStageCalls.IsSoundEffectPlaying())
        gWaitState = kWaitNone;
      break;
    case kWaitZoom:
      if (gSystemVariables[SysBackgroundZoomFrames] == 0) gWaitState = kWaitNone;
      break;
    default:
      break;
  }
}

// Counts the auto-mode wait of a fully shown page down; a page whose voice still plays waits for
// it. At 0 the page goes on as if clicked.
void CountAutoWait() {
  if (gTextState != 0 || gAutoMode == 0 || gAutoWait <= 0) return;
  --gAutoWait;
  if (gAutoWait == 0 && gStageCalls.IsVoicePlaying()) gAutoWait = 1;
  if (gAutoWait != 0) return;
  if (gWaitState == kWaitPage) gUiCalls.ClearMessage();
  gWaitState = kWaitNone;
}

void TickScriptScene() {
  if (gSkipMode != 0) {
    if (gWaitState == kWaitPage) {
      gUiCalls.ClearMessage();
      gWaitState = kWaitNone;
    } else if (gWaitState == kWaitClick) {
      gWaitState = kWaitNone;
    }
  }
  if (gWaitState == kWaitNone) {
    RunScriptSteps();
  } else if (gWaitState == kWaitPage || gWaitState == kWaitClick) {
    CountAutoWait();
  } else {
    EndFinishedWait();
  }
  gStageCalls.RunManpus();
}

void TickScene() {
  switch (gSceneMode) {
    case kSceneScript:
      TickScriptScene();
      break;
    case kSceneChoice:
      gStageCalls.RunManpus();
      break;
    case kSceneBattle:
      gStageCalls.RunManpus();
      gExtrasCalls.TickBattleHook();
      break;
    case kSceneStaffRoll:
      if (gStaffRollNeedsLine == 1) RunScriptStep(0);
      gExtrasCalls.UpdateStaffRoll();
      break;
    default:
      break;
  }
}

void TickScreenInFront() {
  switch (gOverlayScreen) {
    case kOverlayWindowHidden:
    case kOverlayBacklogPageBack:
    case kOverlaySaveLoad:
      break;
    case kOverlayBacklogList:
      gUiCalls.TickBacklogList();
      break;
    case kOverlaySettings:
      gUiCalls.TickConfigScreen();
      break;
    case kOverlayTitle:
      gExtrasCalls.TickTitleOverlay();
      break;
    default:
      TickScene();
      break;
  }
}

// The frame's work between input and drawing; returns early where only the drawing follows.
void RunFrameWork() {
  if (PollInput()) return;
  if (gWaitTimer != 0) {
    gWaitTimer -= static_cast<int32_t>(kFrameTick * (1 + gFramesBehind));
    if (gWaitTimer < 0) gWaitTimer = 0;
    return;
  }
  if (gEffectRunning != 0 || gConfirmKind != 0) return;
  if (gOverlayScreen == kOverlayNone && gPreviousOverlayScreen != kOverlayNone)
    gUiCalls.HitTestQuickButtons();
  gPreviousOverlayScreen = gOverlayScreen;
  TickScreenInFront();
}

// The lag after the extra logical frames of modes 3 and 4: the ticks elapsed less the one the
// present stands for, dropped past 20.
void SetLagAfterExtraFrames() {
  int64_t ticks = Elapsed() / kFrameTick;
  if (ticks > 0) --ticks;
  gFramesBehind = ticks > kMaxLagAfterPresent ? 0 : static_cast<int32_t>(ticks);
}

// Modes 0 and 5: a short frame sleeps as long as it took, a long one adds its ticks to the lag.
void PresentAndStretch() {
  ScreenFlip();
  int64_t elapsed = Elapsed();
  if (elapsed >= 2 && elapsed <= 15) {
    Sleep(static_cast<int>(elapsed));
  } else if (elapsed > kFrameTick) {
    int64_t lag = gFramesBehind + elapsed / kFrameTick;
    gFramesBehind = lag > kMaxLagAfterPresent ? 0 : static_cast<int32_t>(lag);
  }
}

void SaveScreenModeForNextStart() {
  if (gScreenMode != kFullScreenMode) return;
  SetScreenMode(kWindowMode);
  RegIniFile(gRegistryKey).WriteInteger(gRegistrySection, "CFG_SCR", kFullScreenMode);
}

}  // namespace

void RunFrame() {
  gStageCalls.UpdateSound();
  RunFrameWork();
  gStageCalls.DrawScreen();
}

int32_t RunIdleFrame() {
  gFrameStartTime = static_cast<int64_t>(GetNowMillis());
  PollInput();
  gStageCalls.UpdateSound();
  gStageCalls.DrawScreen();
  int64_t elapsed = Elapsed();
  int64_t lag = elapsed < kFrameTick ? 0 : elapsed / kFrameTick;
  gFramesBehind = lag > kMaxIdleLag ? 0 : static_cast<int32_t>(lag);
  ScreenFlip();
  return gFramesBehind;
}

void PresentFrame() {
  switch (gFrameMode) {
    case 0:
    case 5:
      PresentAndStretch();
      break;
    case 3:
    case 4:
      gFramesBehind = 0;
      RunFrame();
      if (gFrameMode == 4 && (gFrameCounter & 3) == 3) RunFrame();
      SetLagAfterExtraFrames();
      ScreenFlip();
      break;
    default:
      ScreenFlip();
      break;
  }
}

void RunFrameLoop(const FrameLoopOptions& options) {
  if (options.before_first_frame) options.before_first_frame();
  while (gQuitRequested == 0) {
    if (options.frame_limit >= 0 && FramesDone() >= options.frame_limit) break;
    gFrameStartTime = static_cast<int64_t>(GetNowMillis());
    RunFrame();
    if (ProcessMessage() == -1) break;
    int64_t ticks = Elapsed() / kFrameTick;
    gFramesBehind = ticks > kMaxLagAfterFrame ? 0 : static_cast<int32_t>(ticks);
    PresentFrame();
    ++gFrameCounter;
    if (options.after_present) options.after_present(FramesDone());
  }
}

void ShutDownGame() {
  SaveDebugLogs();
  SaveScreenModeForNextStart();
  // The system data file keeps what was read and seen in this run even when an emotion symbol
  // holds the script at the end: the hold only guards a save during play.
  gManpuHold = 0;
  if (gSystemDataLoaded) gUiCalls.SaveGame(0);
  gUiCalls.SaveFontAtlasFile();
  EndAudio();
  DxLib_End();
  // The library's end ends the file layer too: the archives its graphs read are closed.
  EndArchiveFileLayer();
}
