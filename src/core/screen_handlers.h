#pragma once

#include <string>

#include "common/late_call.h"

// What input routing and the return to script mode ask of the screens that can stand in front:
// each screen binds its handlers when it is built. An unbound handler does nothing; where the
// routing takes its answer, an unbound one answers "not used".
struct ScreenHandlers {
  // Confirmation dialog (4.108 kinds); name entry is kind 1.
  LateCall<void(int buttons)> ClickConfirmDialog;
  LateCall<void()> HoverConfirmDialog;
  LateCall<void(const std::string& text, int kind)> OpenConfirmDialog;

  // System popup and menu bar: the popup gets a press first in scenes 1..5; true when used.
  LateCall<bool(int buttons)> ClickSystemPopup;
  LateCall<void()> HoverSystemPopup;
  LateCall<void()> CloseSystemPopup;
  // Enables the window-menu items for a context (0 normal play).
  LateCall<void(int context)> UpdateMenuItemStates;

  // Message window, quick buttons and the page.
  LateCall<void(int duration_ms)> StartWindowFadeIn;
  // 0 normal, 1 full-screen text, 2 a custom picture.
  LateCall<void(int kind)> SetTextWindowKind;
  // True when a quick button under the pointer took the press.
  LateCall<bool(int buttons)> ClickQuickButton;
  LateCall<void(int action)> RunQuickButtonAction;
  // The empty release hook of the script scene.
  LateCall<void()> IgnoreFrameHook;
  // Shows a page still being revealed at once.
  LateCall<void()> CompleteMessageReveal;
  LateCall<void()> RevealAllGlyphs;

  // Backlog list (overlay 2) and page-back (overlay 3).
  LateCall<void(int buttons)> ClickBacklogList;
  LateCall<void()> ReleaseBacklogList;
  LateCall<void()> HoverBacklogList;
  LateCall<void()> WheelBacklogList;
  LateCall<void()> OpenBacklogList;
  LateCall<void()> CloseBacklogList;
  LateCall<void(int buttons)> ClickBacklogPageBack;
  LateCall<void()> WheelBacklogPageBack;
  LateCall<void()> EnterBacklogPageBack;
  LateCall<void()> LeaveBacklogPageBack;

  // Settings (overlay 4).
  LateCall<void(int no_transition)> OpenConfigScreen;
  LateCall<void(int buttons)> ClickConfigScreen;
  LateCall<void(int buttons)> ReleaseConfigScreen;
  LateCall<void()> HoverConfigScreen;
  // Revert 0 keeps the changes.
  LateCall<void(int revert)> CloseConfigScreen;

  // Save/load (overlay 5); mode 1 save, 0 load.
  LateCall<void(int mode, int no_transition)> OpenSaveLoadScreen;
  LateCall<void(int buttons)> ClickSaveLoadScreen;
  LateCall<void()> HoverSaveLoadScreen;
  LateCall<void()> CloseSaveLoadScreen;

  // The title's own overlay (6) and scene (10).
  LateCall<int(int buttons)> ClickTitleOverlay;
  LateCall<void()> ReleaseTitleOverlay;
  LateCall<void()> HoverTitleOverlay;
  LateCall<void()> WheelTitleOverlay;
  LateCall<void()> CloseTitleOverlay;
  LateCall<int(int buttons)> ClickTitleScene;

  // Choices (scene 2) and click maps (scene 3).
  LateCall<void(int buttons)> ConfirmChoice;
  LateCall<void()> HitTestChoices;
  LateCall<bool()> ClickMapHasBaseImage;
  LateCall<void()> EndChoice;
  LateCall<void()> EndClickMap;

  // Battle (scene 4).
  LateCall<void(int buttons)> ClickBattle;
  LateCall<void()> ReleaseBattleCharge;
  LateCall<void()> HoverBattleButtons;
  LateCall<void()> WheelBattle;
  LateCall<void()> EndBattle;

  // Extras view (scene 5).
  LateCall<void(int buttons)> HandleViewClick;
  LateCall<void()> EndViewScroll;
  LateCall<void()> HandleViewHover;
  LateCall<void()> HandleViewWheel;
  LateCall<void()> LeaveView;

  // Staff roll (scene 7) and selection tree (scene 9).
  LateCall<void(int buttons)> HandleStaffRollClick;
  LateCall<void(int buttons)> HandleSelTreeClick;
  LateCall<void()> HandleSelTreeRelease;
  LateCall<void()> HandleSelTreeHover;
  // Returns to scene 1 itself.
  LateCall<void()> CloseSelTree;

  // From the maximised borderless window back to a window at the game size.
  LateCall<void()> LeaveMaximizedWindow;
};

extern ScreenHandlers gScreenHandlers;
