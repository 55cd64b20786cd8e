#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/frame_calls.h"
#include "core/frame_timing.h"
#include "platform/clock.h"
#include "platform/headless_backend.h"
#include "platform/window.h"

// The frame calls made, in order.
inline std::vector<std::string>& FrameCallLog() {
  static std::vector<std::string> log;
  return log;
}

// Binds every frame call to a recorder; the queries answer false.
inline void RecordFrameCalls() {
  FrameCalls& calls = gFrameCalls;
  calls.UpdateSound.Bind([] { FrameCallLog().push_back("UpdateSound"); });
  calls.PollInput.Bind([] {
    FrameCallLog().push_back("PollInput");
    return false;
  });
  calls.HitTestQuickButtons.Bind([] { FrameCallLog().push_back("HitTestQuickButtons"); });
  calls.TickBacklogList.Bind([] { FrameCallLog().push_back("TickBacklogList"); });
  calls.TickConfigScreen.Bind([] { FrameCallLog().push_back("TickConfigScreen"); });
  calls.TickTitleOverlay.Bind([] { FrameCallLog().push_back("TickTitleOverlay"); });
  calls.ClearMessage.Bind([] { FrameCallLog().push_back("ClearMessage"); });
  calls.RunManpus.Bind([] { FrameCallLog().push_back("RunManpus"); });
  calls.TickBattleHook.Bind([] { FrameCallLog().push_back("TickBattleHook"); });
  calls.UpdateStaffRoll.Bind([] { FrameCallLog().push_back("UpdateStaffRoll"); });
  calls.DrawScreen.Bind([] { FrameCallLog().push_back("DrawScreen"); });
  calls.SetScreenMode.Bind(
      [](int mode) { FrameCallLog().push_back("SetScreenMode " + std::to_string(mode)); });
  calls.SaveGame.Bind(
      [](int slot) { FrameCallLog().push_back("SaveGame " + std::to_string(slot)); });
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
