#pragma once

#include <cstdint>
#include <string>

#include "common/late_call.h"

// Core and script are one layer and call each other directly. This table is how they reach the
// extras and the title's own screens above them (subsystem 5: the extras view, selection tree,
// staff roll, battle and the title hooks); that subsystem fills it in BindExtrasCalls(). A slot
// nothing binds does nothing.
struct ExtrasCalls : LateCallTable {
  ExtrasCalls() : LateCallTable("gExtrasCalls") {}

  // Per frame.
  LateCall<void()> TickTitleOverlay{this, "TickTitleOverlay"};
  LateCall<void()> TickBattleHook{this, "TickBattleHook"};
  LateCall<void()> UpdateStaffRoll{this, "UpdateStaffRoll"};

  // Drawing the frame: the scenes of the extras and the title, in place of the stage.
  LateCall<void()> DrawBattle{this, "DrawBattle"};
  LateCall<void()> DrawView{this, "DrawView"};
  LateCall<void()> DrawStaffRoll{this, "DrawStaffRoll"};
  LateCall<void()> DrawSelTree{this, "DrawSelTree"};
  LateCall<void()> DrawTitleScene{this, "DrawTitleScene"};
  LateCall<void()> DrawTitleOverlay{this, "DrawTitleOverlay"};
  // The title's hook after the message window is drawn.
  LateCall<void()> RunAfterMessageWindowHook{this, "RunAfterMessageWindowHook"};
  // The title's hook after the graphics were made again (a loaded game).
  LateCall<void()> RunAfterGraphicsRestoreHook{this, "RunAfterGraphicsRestoreHook"};

  // Start-up.
  // The extras' master picture list from "_view".
  LateCall<void()> BuildCgList{this, "BuildCgList"};
  LateCall<void()> RunTitleInitHook{this, "RunTitleInitHook"};

  // Input routing by screen.
  // The title's own overlay and scene; a click answers its buttons.
  LateCall<int(int buttons)> ClickTitleOverlay{this, "ClickTitleOverlay"};
  LateCall<void()> ReleaseTitleOverlay{this, "ReleaseTitleOverlay"};
  LateCall<void()> HoverTitleOverlay{this, "HoverTitleOverlay"};
  LateCall<void()> WheelTitleOverlay{this, "WheelTitleOverlay"};
  LateCall<int(int buttons)> ClickTitleScene{this, "ClickTitleScene"};
  // Battle.
  LateCall<void(int buttons)> ClickBattle{this, "ClickBattle"};
  LateCall<void()> ReleaseBattleCharge{this, "ReleaseBattleCharge"};
  LateCall<void()> HoverBattleButtons{this, "HoverBattleButtons"};
  LateCall<void()> WheelBattle{this, "WheelBattle"};
  // Extras view.
  LateCall<void(int buttons)> HandleViewClick{this, "HandleViewClick"};
  LateCall<void()> EndViewScroll{this, "EndViewScroll"};
  LateCall<void()> HandleViewHover{this, "HandleViewHover"};
  LateCall<void()> HandleViewWheel{this, "HandleViewWheel"};
  // Staff roll and selection tree.
  LateCall<void(int buttons)> HandleStaffRollClick{this, "HandleStaffRollClick"};
  LateCall<void(int buttons)> HandleSelTreeClick{this, "HandleSelTreeClick"};
  LateCall<void()> HandleSelTreeRelease{this, "HandleSelTreeRelease"};
  LateCall<void()> HandleSelTreeHover{this, "HandleSelTreeHover"};

  // Return to script mode.
  LateCall<void()> CloseTitleOverlay{this, "CloseTitleOverlay"};
  LateCall<void()> EndBattle{this, "EndBattle"};
  // Also ends a scene replay.
  LateCall<void()> LeaveView{this, "LeaveView"};
  // Returns to scene 1 itself.
  LateCall<void()> CloseSelTree{this, "CloseSelTree"};

  // Picture names.
  // Every background, sprite, face and overlay name before the stage looks it up.
  LateCall<std::string(const std::string& name)> FilterTitleImageName{this, "FilterTitleImageName"};
  // A picture has been shown: its bit among the extras' seen pictures.
  LateCall<void(const std::string& name)> MarkCgSeen{this, "MarkCgSeen"};

  // The title's action behind quick button 12.
  LateCall<void()> RunTitleSystemAction{this, "RunTitleSystemAction"};

  // Script commands.
  // Ends a scene replay and goes back to the extras page.
  LateCall<void()> ReturnToView{this, "ReturnToView"};
  // The staff roll: a text line added to the roll, the roll held still for a SLEEP, and the
  // picture behind it.
  LateCall<void(const std::string& text)> AddStaffRollLine{this, "AddStaffRollLine"};
  LateCall<void()> FreezeStaffRoll{this, "FreezeStaffRoll"};
  LateCall<void(const std::string& name)> SetStaffRollBackground{this, "SetStaffRollBackground"};

  // The graphics rebuild: each screen's graphs made again from its kept soft images.
  LateCall<void()> BuildTitleOverlayGraphs{this, "BuildTitleOverlayGraphs"};
  LateCall<void()> BuildBattleGraphs{this, "BuildBattleGraphs"};
  LateCall<void()> BuildViewGraphs{this, "BuildViewGraphs"};
  LateCall<void()> BuildSelTreeGraphs{this, "BuildSelTreeGraphs"};
  LateCall<void()> BuildStaffRollGraphs{this, "BuildStaffRollGraphs"};
  // The battle's background copied into gScreenCapture (stage/screen_capture.h) at (0, 0).
  LateCall<void()> CaptureBattleBackground{this, "CaptureBattleBackground"};
  // ROLLMODE: the staff roll starts at column x, a line every interval, or ends.
  LateCall<void(int x, int interval, int line_height)> StartStaffRoll{this, "StartStaffRoll"};
  LateCall<void()> EndStaffRoll{this, "EndStaffRoll"};
  // MAP: builds and starts the named battle.
  LateCall<void(const std::string& name)> StartBattle{this, "StartBattle"};
  // VIEWER: opens extras view n (0 the last one).
  LateCall<void(int view)> OpenView{this, "OpenView"};
  // SELTREE: "", "CONTINUE" or "FULL".
  LateCall<void(const std::string& argument)> OpenSelTree{this, "OpenSelTree"};
  // A picture's place in the extras' master picture list (its seen bit), -1 when not there.
  LateCall<int(const std::string& name)> CgMasterIndex{this, "CgMasterIndex"};
  // FULLOPEN: every gallery picture seen and every replay unlocked.
  LateCall<void()> UnlockAllViews{this, "UnlockAllViews"};
  // SPECIAL and DICT: the title's own commands.
  LateCall<void(uint8_t value)> RunSpecialCommand{this, "RunSpecialCommand"};
  LateCall<void(int16_t value)> RunDictCommand{this, "RunDictCommand"};
};

inline ExtrasCalls gExtrasCalls;
