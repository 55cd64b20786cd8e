/*
 * Records the calls made by the code under test instead of running them. Each late call in
 * gUiCalls, gExtrasCalls and gStageCalls, and the two screen-mode std::function hooks, is bound to
 * its own instantiation of RecordedCall, named at compile time. That instantiation appends one
 * "Name arg..." line to a shared log and returns an answer. RecordScreenCalls resets the log and
 * the answers and rebinds everything, and StartInScriptScene builds a scene on top of it.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "common/late_call.h"
#include "common/routing.h"
#include "core/config/game_config.h"
#include "core/extras_calls.h"
#include "core/loop/screen_mode.h"
#include "core/stage_calls.h"
#include "core/ui_calls.h"
#include "script/system_cells.h"
#include "script/variables.h"

// Binds the late calls of input routing and of the return to script mode, and the screen-mode
// test hooks, to recorders that log "Name arg..." in call order; a call that answers true or false
// answers what Answers() holds for its name (false unless set).

inline std::vector<std::string>& RecordedCalls() {
  // This is a function-local static in an inline function, so every file of one test program
  // shares a single log. The log grows until something clears it.
  static std::vector<std::string> calls;
  return calls;
}

// Answers are kept by call name. The lookup in RecordedCall uses std::map::operator[], which
// inserts false for a name that was never set, so an unset call answers false.
inline std::map<std::string, bool>& Answers() {
  static std::map<std::string, bool> answers;
  return answers;
}

// Holds a string literal, terminator included, as a value that a template can take as a parameter,
// so each call name gets its own RecordedCall function. For example, "StopVoice" makes N equal to
// 10.
template <size_t N>
struct CallName {
  char text[N];
  constexpr CallName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

// Numbers and bools go through std::to_string, so 2 is logged as 2, true as 1 and 0.5 as 0.500000.
// Anything else must convert to std::string and is wrapped in double quotes, so a C string x is
// logged as "x".
template <typename T>
std::string ArgText(const T& value) {
  if constexpr (std::is_arithmetic_v<T>) {
    return std::to_string(value);
  } else {
    return "\"" + std::string(value) + "\"";
  }
}

template <CallName kName, typename R, typename... Args>
R RecordedCall(Args... args) {
  std::string line = kName.text;
  ((line += " " + ArgText(args)), ...);
  RecordedCalls().push_back(line);
  // A bool call answers from Answers(). Any other non-void type returns a value-initialised R,
  // such as 0 for int, and a void call returns nothing.
  if constexpr (std::is_same_v<R, bool>) return Answers()[kName.text];
  if constexpr (!std::is_same_v<R, bool> && !std::is_void_v<R>) return R();
}

template <CallName kName, typename R, typename... Args>
void Record(LateCall<R(Args...)>& call) {
  // R and Args are deduced from the LateCall's own signature, so the bound recorder matches it.
  call.Bind(&RecordedCall<kName, R, Args...>);
}

template <CallName kName, typename R, typename... Args>
void Record(std::function<R(Args...)>& test_hook) {
  // This works the same way for hooks held in std::function; the assignment replaces whatever hook
  // was there.
  test_hook = &RecordedCall<kName, R, Args...>;
}

// #member turns the member name into a string literal, so the logged name is exactly the member's
// name.
#define RECORD(table, member) Record<#member>(table.member)

// Starts a new record: nothing called yet, every answer false.
inline void RecordScreenCalls() {
  RecordedCalls().clear();
  Answers().clear();
  UiCalls& ui = gUiCalls;
  RECORD(ui, ClickConfirmDialog);
  RECORD(ui, HoverConfirmDialog);
  RECORD(ui, OpenConfirmDialog);
  RECORD(ui, ClickSystemPopup);
  RECORD(ui, HoverSystemPopup);
  RECORD(ui, CloseSystemPopup);
  RECORD(ui, UpdateMenuItemStates);
  RECORD(ui, StartWindowFadeIn);
  RECORD(ui, SetTextWindowKind);
  RECORD(ui, ClickQuickButton);
  RECORD(ui, RunQuickButtonAction);
  RECORD(ui, IgnoreFrameHook);
  RECORD(ui, CompleteMessageReveal);
  RECORD(ui, RevealAllGlyphs);
  RECORD(ui, ClickBacklogList);
  RECORD(ui, ReleaseBacklogList);
  RECORD(ui, HoverBacklogList);
  RECORD(ui, WheelBacklogList);
  RECORD(ui, OpenBacklogList);
  RECORD(ui, CloseBacklogList);
  RECORD(ui, ClickBacklogPageBack);
  RECORD(ui, WheelBacklogPageBack);
  RECORD(ui, EnterBacklogPageBack);
  RECORD(ui, LeaveBacklogPageBack);
  RECORD(ui, OpenConfigScreen);
  RECORD(ui, ClickConfigScreen);
  RECORD(ui, ReleaseConfigScreen);
  RECORD(ui, HoverConfigScreen);
  RECORD(ui, CloseConfigScreen);
  RECORD(ui, OpenSaveLoadScreen);
  RECORD(ui, ClickSaveLoadScreen);
  RECORD(ui, HoverSaveLoadScreen);
  RECORD(ui, CloseSaveLoadScreen);
  RECORD(ui, ConfirmChoice);
  RECORD(ui, HitTestChoices);
  RECORD(ui, ClickMapHasBaseImage);
  RECORD(ui, EndChoice);
  RECORD(ui, EndClickMap);
  RECORD(ui, DeletePanicPicture);
  RECORD(ui, ClearMessage);
  RECORD(ui, HitTestQuickButtons);
  RECORD(ui, LoadSystemParts);

  ExtrasCalls& extras = gExtrasCalls;
  RECORD(extras, ClickTitleOverlay);
  RECORD(extras, ReleaseTitleOverlay);
  RECORD(extras, HoverTitleOverlay);
  RECORD(extras, WheelTitleOverlay);
  RECORD(extras, CloseTitleOverlay);
  RECORD(extras, ClickTitleScene);
  RECORD(extras, ClickBattle);
  RECORD(extras, ReleaseBattleCharge);
  RECORD(extras, HoverBattleButtons);
  RECORD(extras, WheelBattle);
  RECORD(extras, EndBattle);
  RECORD(extras, HandleViewClick);
  RECORD(extras, EndViewScroll);
  RECORD(extras, HandleViewHover);
  RECORD(extras, HandleViewWheel);
  RECORD(extras, LeaveView);
  RECORD(extras, HandleStaffRollClick);
  RECORD(extras, HandleSelTreeClick);
  RECORD(extras, HandleSelTreeRelease);
  RECORD(extras, HandleSelTreeHover);
  RECORD(extras, CloseSelTree);

  StageCalls& stage = gStageCalls;
  RECORD(stage, ClearZoomBackground);
  RECORD(stage, DropOverlayImage);
  RECORD(stage, RemoveManpu);
  RECORD(stage, DeleteCharacter);
  RECORD(stage, DeleteScriptObject);
  RECORD(stage, LoadFace);
  RECORD(stage, CancelTransition);
  RECORD(stage, SettleEffectRunning);
  RECORD(stage, DeleteAnimFrameGraph);
  RECORD(stage, StopVoice);
  RECORD(stage, StopSoundEffect);
  RECORD(stage, FadeOutSoundEffect);
  RECORD(stage, PlayBackgroundVoice);
  RECORD(stage, ClearBackgroundVoiceName);
  RECORD(stage, PlayBgm);
  RECORD(stage, StopLoopSound);
  RECORD(stage, RefreshVolumes);
  RECORD(stage, LoadImageCached);

  // These two hooks are not table members, so their names are written out.
  Record<"LeaveMaximizedWindow">(gLeaveMaximizedWindowTestHook);
  Record<"SetScreenMode">(gSetScreenModeTestHook);
}

#undef RECORD

// Recorded screens, a 640 x 480 game screen and scene 1 of a game in play.
inline void StartInScriptScene() {
  // The recorders are bound first, then the screen, scene and play state are set; the key-routing
  // table rows start from this state.
  RecordScreenCalls();
  gScreenWidth = 640;
  gScreenHeight = 480;
  gSceneMode = 1;
  gSystemVariables[SysPlayState] = 1;
}
