#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "common/late_call.h"
#include "common/routing.h"
#include "core/frame_calls.h"
#include "core/game_config.h"
#include "core/screen_handlers.h"
#include "core/stage_calls.h"
#include "core/startup_calls.h"
#include "script/system_cells.h"
#include "script/variables.h"

// Binds the screens' and the stage's late calls to recorders that log "Name arg..." in call order;
// a call that answers true or false answers what Answers() holds for its name (false unless set).

inline std::vector<std::string>& RecordedCalls() {
  static std::vector<std::string> calls;
  return calls;
}

inline std::map<std::string, bool>& Answers() {
  static std::map<std::string, bool> answers;
  return answers;
}

template <size_t N>
struct CallName {
  char text[N];
  constexpr CallName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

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
  if constexpr (std::is_same_v<R, bool>) return Answers()[kName.text];
  if constexpr (!std::is_same_v<R, bool> && !std::is_void_v<R>) return R();
}

template <CallName kName, typename R, typename... Args>
void Record(LateCall<R(Args...)>& call) {
  call.Bind(&RecordedCall<kName, R, Args...>);
}

#define RECORD(table, member) Record<#member>(table.member)

inline void RecordScreenCalls() {
  ScreenHandlers& s = gScreenHandlers;
  RECORD(s, ClickConfirmDialog);
  RECORD(s, HoverConfirmDialog);
  RECORD(s, OpenConfirmDialog);
  RECORD(s, ClickSystemPopup);
  RECORD(s, HoverSystemPopup);
  RECORD(s, CloseSystemPopup);
  RECORD(s, UpdateMenuItemStates);
  RECORD(s, StartWindowFadeIn);
  RECORD(s, SetTextWindowKind);
  RECORD(s, ClickQuickButton);
  RECORD(s, RunQuickButtonAction);
  RECORD(s, IgnoreFrameHook);
  RECORD(s, CompleteMessageReveal);
  RECORD(s, RevealAllGlyphs);
  RECORD(s, ClickBacklogList);
  RECORD(s, ReleaseBacklogList);
  RECORD(s, HoverBacklogList);
  RECORD(s, WheelBacklogList);
  RECORD(s, OpenBacklogList);
  RECORD(s, CloseBacklogList);
  RECORD(s, ClickBacklogPageBack);
  RECORD(s, WheelBacklogPageBack);
  RECORD(s, EnterBacklogPageBack);
  RECORD(s, LeaveBacklogPageBack);
  RECORD(s, OpenConfigScreen);
  RECORD(s, ClickConfigScreen);
  RECORD(s, ReleaseConfigScreen);
  RECORD(s, HoverConfigScreen);
  RECORD(s, CloseConfigScreen);
  RECORD(s, OpenSaveLoadScreen);
  RECORD(s, ClickSaveLoadScreen);
  RECORD(s, HoverSaveLoadScreen);
  RECORD(s, CloseSaveLoadScreen);
  RECORD(s, ClickTitleOverlay);
  RECORD(s, ReleaseTitleOverlay);
  RECORD(s, HoverTitleOverlay);
  RECORD(s, WheelTitleOverlay);
  RECORD(s, CloseTitleOverlay);
  RECORD(s, ClickTitleScene);
  RECORD(s, ConfirmChoice);
  RECORD(s, HitTestChoices);
  RECORD(s, ClickMapHasBaseImage);
  RECORD(s, EndChoice);
  RECORD(s, EndClickMap);
  RECORD(s, ClickBattle);
  RECORD(s, ReleaseBattleCharge);
  RECORD(s, HoverBattleButtons);
  RECORD(s, WheelBattle);
  RECORD(s, EndBattle);
  RECORD(s, HandleViewClick);
  RECORD(s, EndViewScroll);
  RECORD(s, HandleViewHover);
  RECORD(s, HandleViewWheel);
  RECORD(s, LeaveView);
  RECORD(s, HandleStaffRollClick);
  RECORD(s, HandleSelTreeClick);
  RECORD(s, HandleSelTreeRelease);
  RECORD(s, HandleSelTreeHover);
  RECORD(s, CloseSelTree);
  RECORD(s, LeaveMaximizedWindow);

  StageCalls& t = gStageCalls;
  RECORD(t, ClearZoomBackground);
  RECORD(t, DropOverlayImage);
  RECORD(t, RemoveManpu);
  RECORD(t, DeleteCharacter);
  RECORD(t, DeleteScriptObject);
  RECORD(t, LoadFace);
  RECORD(t, CancelTransition);
  RECORD(t, DeleteAnimFrameGraph);
  RECORD(t, DeletePanicPicture);
  RECORD(t, StopVoice);
  RECORD(t, StopSoundEffect);
  RECORD(t, FadeOutSoundEffect);
  RECORD(t, PlayBackgroundVoice);
  RECORD(t, ClearBackgroundVoiceName);
  RECORD(t, PlayBgm);
  RECORD(t, StopLoopSound);
  RECORD(t, RefreshVolumes);

  RECORD(gFrameCalls, ClearMessage);
  RECORD(gFrameCalls, HitTestQuickButtons);
  RECORD(gFrameCalls, SetScreenMode);
  RECORD(gStartupCalls, LoadImageCached);
  RECORD(gStartupCalls, LoadSystemParts);
}

#undef RECORD

// Recorded screens, a 640 x 480 game screen and scene 1 of a game in play.
inline void StartInScriptScene() {
  RecordScreenCalls();
  gScreenWidth = 640;
  gScreenHeight = 480;
  gSceneMode = 1;
  gSystemVariables[SysPlayState] = 1;
}
