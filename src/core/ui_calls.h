#pragma once

#include <string>

#include "common/late_call.h"

// Core and script are one layer and call each other directly. This table is how they reach the
// message window and system screens above them (subsystem 4: the screens in front, the message
// window, dialogs, save/load, backlog, settings); that subsystem fills it in BindUiCalls(). A slot
// nothing binds does nothing; where input routing takes its answer, it answers "not used".
struct UiCalls : LateCallTable {
  UiCalls() : LateCallTable("gUiCalls") {}

  // Per frame and shut-down.
  // Brings the quick buttons' hover state up to date under the mouse.
  LateCall<void()> HitTestQuickButtons{this, "HitTestQuickButtons"};
  LateCall<void()> TickBacklogList{this, "TickBacklogList"};
  LateCall<void()> TickConfigScreen{this, "TickConfigScreen"};
  // Ends the shown page: commits it to the backlog and frees its glyphs.
  LateCall<void()> ClearMessage{this, "ClearMessage"};
  // Slot 0 is the system data file.
  LateCall<void(int slot)> SaveGame{this, "SaveGame"};
  // Stores a message font atlas that was rendered in this run as "_FONTSET.ZLK".
  LateCall<bool()> SaveFontAtlasFile{this, "SaveFontAtlasFile"};

  // Start-up and new game.
  // Builds the window menu (mode 1: at start-up).
  LateCall<void(int mode)> BuildWindowMenu{this, "BuildWindowMenu"};
  // Slot 0 reads the system data file.
  LateCall<void(int slot)> LoadGame{this, "LoadGame"};
  // Clears away what killed saves left in the save folder.
  LateCall<void()> TidySaveFolder{this, "TidySaveFolder"};
  // Shows a start-up error on the screen and waits for a key or a click.
  LateCall<void(const std::string& text)> ShowBlockingMessage{this, "ShowBlockingMessage"};
  // "_sys_mes" and "_system".
  LateCall<void()> LoadSystemDefinitions{this, "LoadSystemDefinitions"};
  // The message window's parts and quick buttons.
  LateCall<void()> LoadSystemParts{this, "LoadSystemParts"};
  // Takes the message font atlas from a "_FONTSET.ZLK" whose header and size match; false when
  // it cannot, and the atlas is then built.
  LateCall<bool(const std::string& path)> LoadFontAtlas{this, "LoadFontAtlas"};
  // Sets up the message font atlas anew; "_FONTSET.ZLK" follows at the shut-down.
  LateCall<void()> BuildFontAtlas{this, "BuildFontAtlas"};
  LateCall<void(int mode)> BuildHiraganaCache{this, "BuildHiraganaCache"};
  LateCall<void()> ClearBacklog{this, "ClearBacklog"};

  // Input routing by screen.
  // Confirmation dialog (name entry is kind 1).
  LateCall<void(int buttons)> ClickConfirmDialog{this, "ClickConfirmDialog"};
  LateCall<void()> HoverConfirmDialog{this, "HoverConfirmDialog"};
  LateCall<void(const std::string& text, int kind)> OpenConfirmDialog{this, "OpenConfirmDialog"};
  // The save screen's overwrite, delete, load or copy once its dialog's yes was chosen.
  // System popup and menu bar: the popup gets a press first in scenes 1..5; true when used.
  LateCall<bool(int buttons)> ClickSystemPopup{this, "ClickSystemPopup"};
  LateCall<void()> HoverSystemPopup{this, "HoverSystemPopup"};
  // Enables the window-menu items for a context (0 normal play).
  LateCall<void(int context)> UpdateMenuItemStates{this, "UpdateMenuItemStates"};
  // Per frame: the window menu's and the popup's items shown off while their choices are dropped
  // (MenuChoicesDropped, core/input/window_menu_input.h), and on again after.
  LateCall<void()> FollowMenuChoiceHold{this, "FollowMenuChoiceHold"};
  // Message window, quick buttons and the page.
  LateCall<void(int duration_ms)> StartWindowFadeIn{this, "StartWindowFadeIn"};
  LateCall<void(int duration_ms)> StartWindowFadeOut{this, "StartWindowFadeOut"};
  // Makes the quick buttons' graphs again from their pictures after a lost device.
  LateCall<void()> RebuildQuickButtonGraphs{this, "RebuildQuickButtonGraphs"};
  // True when a quick button under the pointer took the press.
  LateCall<bool(int buttons)> ClickQuickButton{this, "ClickQuickButton"};
  LateCall<void(int action)> RunQuickButtonAction{this, "RunQuickButtonAction"};
  // The empty release hook of the script scene.
  LateCall<void()> IgnoreFrameHook{this, "IgnoreFrameHook"};
  // Makes the page glyphs' graphs again from their soft images after a lost device.
  LateCall<void()> RebuildPageGlyphGraphs{this, "RebuildPageGlyphGraphs"};
  // Shows a page still being revealed at once.
  LateCall<void()> CompleteMessageReveal{this, "CompleteMessageReveal"};
  LateCall<void()> RevealAllGlyphs{this, "RevealAllGlyphs"};
  // Backlog list and page-back.
  LateCall<void(int buttons)> ClickBacklogList{this, "ClickBacklogList"};
  LateCall<void()> ReleaseBacklogList{this, "ReleaseBacklogList"};
  LateCall<void()> HoverBacklogList{this, "HoverBacklogList"};
  LateCall<void()> WheelBacklogList{this, "WheelBacklogList"};
  LateCall<void()> OpenBacklogList{this, "OpenBacklogList"};
  LateCall<void(int buttons)> ClickBacklogPageBack{this, "ClickBacklogPageBack"};
  LateCall<void()> WheelBacklogPageBack{this, "WheelBacklogPageBack"};
  LateCall<void()> EnterBacklogPageBack{this, "EnterBacklogPageBack"};
  // Settings.
  LateCall<void(int no_transition)> OpenConfigScreen{this, "OpenConfigScreen"};
  LateCall<void(int buttons)> ClickConfigScreen{this, "ClickConfigScreen"};
  LateCall<void(int buttons)> ReleaseConfigScreen{this, "ReleaseConfigScreen"};
  LateCall<void()> HoverConfigScreen{this, "HoverConfigScreen"};
  // Save/load. True when the quick save saved (it refuses while saving is not allowed).
  LateCall<bool()> QuickSave{this, "QuickSave"};
  // Loads the newest quick save.
  LateCall<void()> QuickLoad{this, "QuickLoad"};
  // Saves to the auto-save ring as a choice or click map starts (unless barred).
  LateCall<void()> AutoSaveAtChoice{this, "AutoSaveAtChoice"};
  // Writes the system data file with the flags as they stand (cleared ones included).
  LateCall<void()> WriteSystemData{this, "WriteSystemData"};
  // SysNoSaveExists := 1 when no slot file exists.
  LateCall<void()> CheckNoSaveExists{this, "CheckNoSaveExists"};
  // Mode 1 save, 0 load.
  LateCall<void(int mode, int no_transition)> OpenSaveLoadScreen{this, "OpenSaveLoadScreen"};
  LateCall<void(int buttons)> ClickSaveLoadScreen{this, "ClickSaveLoadScreen"};
  LateCall<void()> HoverSaveLoadScreen{this, "HoverSaveLoadScreen"};
  // Choices and click maps.
  LateCall<void(int buttons)> ConfirmChoice{this, "ConfirmChoice"};
  LateCall<void()> HitTestChoices{this, "HitTestChoices"};
  LateCall<bool()> ClickMapHasBaseImage{this, "ClickMapHasBaseImage"};
  // The panic picture's graph goes when the picture is closed.
  LateCall<void()> DeletePanicPicture{this, "DeletePanicPicture"};

  // Return to script mode.
  LateCall<void()> CloseSystemPopup{this, "CloseSystemPopup"};
  // 0 normal, 1 full-screen text, 2 a custom picture.
  LateCall<void(int kind)> SetTextWindowKind{this, "SetTextWindowKind"};
  LateCall<void()> CloseBacklogList{this, "CloseBacklogList"};
  LateCall<void()> LeaveBacklogPageBack{this, "LeaveBacklogPageBack"};
  // Revert 0 keeps the changes.
  LateCall<void(int revert)> CloseConfigScreen{this, "CloseConfigScreen"};
  LateCall<void()> CloseSaveLoadScreen{this, "CloseSaveLoadScreen"};
  LateCall<void()> EndChoice{this, "EndChoice"};
  LateCall<void()> EndClickMap{this, "EndClickMap"};

  // Drawing the frame: the message window's contents and the screens in front.
  // The page's glyphs at the window's text alpha.
  LateCall<void(int alpha)> DrawMessageText{this, "DrawMessageText"};
  // The quick buttons, every y moved by y_offset.
  LateCall<void(int y_offset)> DrawQuickButtons{this, "DrawQuickButtons"};
  LateCall<void()> DrawClickMap{this, "DrawClickMap"};
  LateCall<void()> DrawChoices{this, "DrawChoices"};
  LateCall<void()> DrawBacklogList{this, "DrawBacklogList"};
  LateCall<void()> DrawConfigScreen{this, "DrawConfigScreen"};
  LateCall<void()> DrawSaveLoadScreen{this, "DrawSaveLoadScreen"};
  LateCall<void()> DrawConfirmDialog{this, "DrawConfirmDialog"};
  LateCall<void()> DrawSystemPopup{this, "DrawSystemPopup"};

  // Script commands.
  // The interpreter waits while the message window fades.
  LateCall<bool()> IsMessageWindowFading{this, "IsMessageWindowFading"};
  // A name plate marked to clear at the next page is cleared now (a choice starts).
  LateCall<void()> ClearPendingNamePlate{this, "ClearPendingNamePlate"};
  LateCall<void()> StartChoice{this, "StartChoice"};
  LateCall<void(const std::string& map_name)> StartClickMap{this, "StartClickMap"};
  // Forgets the thumbnail picture named by SAVE_THMB.
  LateCall<void()> ClearSaveThumbnail{this, "ClearSaveThumbnail"};

  // The graphics rebuild: each screen makes its graphs again from its kept soft images.
  LateCall<void()> BuildConfirmDialogGraphs{this, "BuildConfirmDialogGraphs"};
  LateCall<void()> BuildBacklogListGraphs{this, "BuildBacklogListGraphs"};
  LateCall<void()> BuildConfigScreenGraphs{this, "BuildConfigScreenGraphs"};
  LateCall<void()> BuildSaveLoadScreenGraphs{this, "BuildSaveLoadScreenGraphs"};
  // The two choice buttons and the two text graphs of each shown choice.
  LateCall<void()> BuildChoiceGraphs{this, "BuildChoiceGraphs"};
  LateCall<void()> BuildClickMapGraphs{this, "BuildClickMapGraphs"};

  // The scene drawn in memory into gScreenCapture (stage/screen_capture.h).
  // Each choice's button picture and normal text picture at the choice's top-left corner.
  LateCall<void()> BlendChoiceImages{this, "BlendChoiceImages"};
  // The click map's base picture at (0, 0).
  LateCall<void()> BlendClickMapBase{this, "BlendClickMapBase"};
};

inline UiCalls gUiCalls;
