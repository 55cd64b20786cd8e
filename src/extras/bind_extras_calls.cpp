/*
 * Fills gExtrasCalls, binding each of its named slots to the function of the same name from the
 * title hooks, CG list, view screen, scene replay, selection tree, battle and staff roll. Every
 * Bind sets one slot, so a slot added to gExtrasCalls also needs its own line here.
 */
#include "extras/bind_extras_calls.h"

#include "core/extras_calls.h"
#include "extras/battle/battle_drawing.h"
#include "extras/battle/battle_play.h"
#include "extras/battle/battle_resources.h"
#include "extras/battle/battle_setup.h"
#include "extras/seltree/seltree_screen.h"
#include "extras/staff_roll/staff_roll.h"
#include "extras/title_hooks.h"
#include "extras/view/cg_master_list.h"
#include "extras/view/scene_replay.h"
#include "extras/view/view_screen.h"

void BindExtrasCalls() {
  ExtrasCalls& extras = gExtrasCalls;
  // Title scene and title overlay: init hook, ticking, mouse input, closing, image name filtering
  // and drawing.
  extras.RunTitleInitHook.Bind(RunTitleInitHook);
  extras.TickTitleOverlay.Bind(TickTitleOverlay);
  extras.ClickTitleOverlay.Bind(ClickTitleOverlay);
  extras.ReleaseTitleOverlay.Bind(ReleaseTitleOverlay);
  extras.HoverTitleOverlay.Bind(HoverTitleOverlay);
  extras.WheelTitleOverlay.Bind(WheelTitleOverlay);
  extras.CloseTitleOverlay.Bind(CloseTitleOverlay);
  extras.ClickTitleScene.Bind(ClickTitleScene);
  extras.FilterTitleImageName.Bind(FilterTitleImageName);
  extras.DrawTitleScene.Bind(DrawTitleScene);
  extras.DrawTitleOverlay.Bind(DrawTitleOverlay);
  // Hooks run after the message window and after graphics are restored, plus system actions and
  // commands.
  extras.RunAfterMessageWindowHook.Bind(RunAfterMessageWindowHook);
  extras.RunAfterGraphicsRestoreHook.Bind(RunAfterGraphicsRestoreHook);
  extras.RunTitleSystemAction.Bind(RunTitleSystemAction);
  extras.BuildTitleOverlayGraphs.Bind(BuildTitleOverlayGraphs);
  extras.RunSpecialCommand.Bind(RunSpecialCommand);
  extras.RunDictCommand.Bind(RunDictCommand);
  // CG list building, seen marking and master indexing.
  extras.BuildCgList.Bind(BuildCgList);
  extras.MarkCgSeen.Bind(MarkCgSeen);
  extras.CgMasterIndex.Bind(CgMasterIndex);
  // View screen: opening, returning, leaving, input, drawing and graph building.
  extras.UnlockAllViews.Bind(UnlockAllViews);
  extras.OpenView.Bind(OpenView);
  extras.ReturnToView.Bind(ReturnToView);
  extras.LeaveView.Bind(LeaveView);
  extras.HandleViewClick.Bind(HandleViewClick);
  extras.EndViewScroll.Bind(EndViewScroll);
  extras.HandleViewHover.Bind(HandleViewHover);
  extras.HandleViewWheel.Bind(HandleViewWheel);
  extras.DrawView.Bind(DrawView);
  extras.BuildViewGraphs.Bind(BuildViewGraphs);
  // Selection tree screen: opening, input, closing, drawing and graph building.
  extras.OpenSelTree.Bind(OpenSelTree);
  extras.HandleSelTreeClick.Bind(HandleSelTreeClick);
  extras.HandleSelTreeRelease.Bind(HandleSelTreeRelease);
  extras.HandleSelTreeHover.Bind(HandleSelTreeHover);
  extras.CloseSelTree.Bind(CloseSelTree);
  extras.DrawSelTree.Bind(DrawSelTree);
  extras.BuildSelTreeGraphs.Bind(BuildSelTreeGraphs);
  // Battle: start, input, tick hook, end, drawing, graphs and background capture.
  extras.StartBattle.Bind(StartBattle);
  extras.ClickBattle.Bind(ClickBattle);
  extras.ReleaseBattleCharge.Bind(ReleaseBattleCharge);
  extras.HoverBattleButtons.Bind(HoverBattleButtons);
  extras.WheelBattle.Bind(WheelBattle);
  extras.TickBattleHook.Bind(TickBattleHook);
  extras.EndBattle.Bind(EndBattle);
  extras.DrawBattle.Bind(DrawBattle);
  extras.BuildBattleGraphs.Bind(BuildBattleGraphs);
  extras.CaptureBattleBackground.Bind(CaptureBattleBackground);
  // Staff roll: start and end, lines, freezing, background, update, drawing, clicks and graphs.
  extras.StartStaffRoll.Bind(StartStaffRoll);
  extras.EndStaffRoll.Bind(EndStaffRoll);
  extras.AddStaffRollLine.Bind(AddStaffRollLine);
  extras.FreezeStaffRoll.Bind(FreezeStaffRoll);
  extras.SetStaffRollBackground.Bind(SetStaffRollBackground);
  extras.UpdateStaffRoll.Bind(UpdateStaffRoll);
  extras.DrawStaffRoll.Bind(DrawStaffRoll);
  extras.HandleStaffRollClick.Bind(HandleStaffRollClick);
  extras.BuildStaffRollGraphs.Bind(BuildStaffRollGraphs);
}
