#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/extras_calls.h"
#include "core/input/input_poll.h"
#include "core/loop/frame_timing.h"
#include "core/loop/screen_mode.h"
#include "core/stage_calls.h"
#include "core/ui_calls.h"
#include "platform/clock.h"
#include "platform/headless_backend.h"
#include "platform/window.h"

// The frame calls made, in order.
inline std::vector<std::string>& FrameCallLog() {
  static std::vector<std::string> log;
  return log;
}

// Binds every call the frame loop makes to a recorder, with an empty log; the queries answer false.
inline void RecordFrameCalls() {
  FrameCallLog().clear();
  gStageCalls.UpdateSound.Bind([] { FrameCallLog().push_back("UpdateSound"); });
  gPollInputTestHook = [] {
    FrameCallLog().push_back("PollInput");
    return false;
  };
  UiCalls& ui = gUiCalls;
  ui.HitTestQuickButtons.Bind([] { FrameCallLog().push_back("HitTestQuickButtons"); });
  ui.TickBacklogList.Bind([] { FrameCallLog().push_back("TickBacklogList"); });
  ui.TickConfigScreen.Bind([] { FrameCallLog().push_back("TickConfigScreen"); });
  gExtrasCalls.TickTitleOverlay.Bind([] { FrameCallLog().push_back("TickTitleOverlay"); });
  ui.ClearMessage.Bind([] { FrameCallLog().push_back("ClearMessage"); });
  gStageCalls.RunManpus.Bind([] { FrameCallLog().push_back("RunManpus"); });
  gExtrasCalls.TickBattleHook.Bind([] { FrameCallLog().push_back("TickBattleHook"); });
  gExtrasCalls.UpdateStaffRoll.Bind([] { FrameCallLog().push_back("UpdateStaffRoll"); });
  gStageCalls.DrawScreen.Bind([] { FrameCallLog().push_back("DrawScreen"); });
  gSetScreenModeTestHook = [](int mode) {
    FrameCallLog().push_back("SetScreenMode " + std::to_string(mode));
  };
  ui.SaveGame.Bind([](int slot) { FrameCallLog().push_back("SaveGame " + std::to_string(slot)); });
}

// Back to the real input poll and screen-mode change.
inline void StopRecordingFrameCalls() {
  gPollInputTestHook = {};
  gSetScreenModeTestHook = {};
}

// A started headless library at `refresh_rate`, with the timing mode measured.
inline void StartHeadless(int refresh_rate, HeadlessFailures failures = {}) {
  HeadlessOptions options;
  options.refresh_rate = refresh_rate;
  options.failures = failures;
  SetBackend(std::make_unique<HeadlessBackend>(std::move(options)));
  DxLib_Init();
  MeasureRefreshRate();
}
