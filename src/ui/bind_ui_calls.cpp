/*
 * Wires the UI layer's functions into the slots of gUiCalls, so code that reaches the UI only
 * through UiCalls calls these. Each area's slots are filled by its own helper. BindUiCalls fills a
 * few single slots, runs every helper and then sets up the system menu texts. Each slot gets the
 * function of the same name, except for two small lambdas.
 */
#include "ui/bind_ui_calls.h"

#include "core/ui_calls.h"
#include "stage/layers/layer_names.h"
#include "ui/backlog/backlog.h"
#include "ui/backlog/backlog_list.h"
#include "ui/backlog/page_back.h"
#include "ui/choice/choice_input.h"
#include "ui/choice/choice_screen.h"
#include "ui/choice/click_map.h"
#include "ui/definitions/system_definitions.h"
#include "ui/font/font_atlas_file.h"
#include "ui/font/hiragana_cache.h"
#include "ui/message/message_clear.h"
#include "ui/message/message_reveal.h"
#include "ui/message/page_glyphs.h"
#include "ui/message/speaker_name.h"
#include "ui/save/load_game.h"
#include "ui/save/save_game.h"
#include "ui/save/save_rings.h"
#include "ui/save/save_state.h"
#include "ui/save/system_data_file.h"
#include "ui/screens/blocking_message.h"
#include "ui/screens/confirm_dialog.h"
#include "ui/screens/save_screen.h"
#include "ui/screens/system_menu_texts.h"
#include "ui/screens/system_popup.h"
#include "ui/screens/window_menu_states.h"
#include "ui/settings/config_screen.h"
#include "ui/window/panic_picture.h"
#include "ui/window/quick_button_actions.h"
#include "ui/window/quick_buttons.h"
#include "ui/window/system_parts.h"
#include "ui/window/text_window_kind.h"
#include "ui/window/window_fade.h"

namespace {

// The message window and its quick buttons.
void BindMessageWindow(UiCalls& calls) {
  calls.LoadSystemParts.Bind(LoadSystemParts);
  calls.SetTextWindowKind.Bind(SetTextWindowKind);
  calls.StartWindowFadeIn.Bind(StartWindowFadeIn);
  calls.StartWindowFadeOut.Bind(StartWindowFadeOut);
  calls.IsMessageWindowFading.Bind(IsMessageWindowFading);
  calls.HitTestQuickButtons.Bind(HitTestQuickButtons);
  calls.ClickQuickButton.Bind(ClickQuickButton);
  calls.RunQuickButtonAction.Bind(RunQuickButtonAction);
  calls.DrawQuickButtons.Bind(DrawQuickButtons);
  calls.RebuildQuickButtonGraphs.Bind(RebuildQuickButtonGraphs);
  // A release in the script scene does nothing.
  calls.IgnoreFrameHook.Bind([] {});
}

// The save files, the rings and the thumbnail picture.
void BindSaveFiles(UiCalls& calls) {
  calls.SaveGame.Bind(SaveGame);
  calls.LoadGame.Bind(LoadGame);
  calls.WriteSystemData.Bind(WriteSystemData);
  calls.AutoSaveAtChoice.Bind(AutoSaveAtChoice);
  calls.QuickSave.Bind(QuickSave);
  calls.QuickLoad.Bind(QuickLoad);
  calls.CheckNoSaveExists.Bind(CheckNoSaveExists);
  calls.TidySaveFolder.Bind(TidySaveFolder);
  // The thumbnail is cleared by emptying its layer name, with no function of its own.
  calls.ClearSaveThumbnail.Bind([] { gLayerNames.thumbnail.clear(); });
}

// The confirmation dialog, the toast and the name entry.
void BindConfirmDialog(UiCalls& calls) {
  calls.OpenConfirmDialog.Bind(OpenConfirmDialog);
  calls.ClickConfirmDialog.Bind(ClickConfirmDialog);
  calls.HoverConfirmDialog.Bind(HoverConfirmDialog);
  calls.DrawConfirmDialog.Bind(DrawConfirmDialog);
  calls.BuildConfirmDialogGraphs.Bind(BuildConfirmDialogGraphs);
}

// The right-click popup, the menu bar and the window menu.
void BindSystemMenus(UiCalls& calls) {
  calls.ClickSystemPopup.Bind(ClickSystemPopup);
  calls.HoverSystemPopup.Bind(HoverSystemPopup);
  calls.CloseSystemPopup.Bind(CloseSystemPopup);
  calls.DrawSystemPopup.Bind(DrawSystemPopup);
  calls.BuildWindowMenu.Bind(BuildWindowMenu);
  // Page-back also calls UpdateMenuItemStates directly, with the modal state on entry and normal
  // play on leaving.
  calls.UpdateMenuItemStates.Bind(UpdateMenuItemStates);
  calls.FollowMenuChoiceHold.Bind(FollowMenuChoiceHold);
}

// The save/load screen.
void BindSaveScreen(UiCalls& calls) {
  calls.OpenSaveLoadScreen.Bind(OpenSaveLoadScreen);
  calls.ClickSaveLoadScreen.Bind(ClickSaveLoadScreen);
  calls.HoverSaveLoadScreen.Bind(HoverSaveLoadScreen);
  calls.CloseSaveLoadScreen.Bind(CloseSaveLoadScreen);
  calls.DrawSaveLoadScreen.Bind(DrawSaveLoadScreen);
  calls.BuildSaveLoadScreenGraphs.Bind(BuildSaveLoadScreenGraphs);
}

// The choice screen and the click map.
void BindChoices(UiCalls& calls) {
  calls.StartChoice.Bind(StartChoice);
  calls.StartClickMap.Bind(StartClickMap);
  calls.HitTestChoices.Bind(HitTestChoices);
  calls.ConfirmChoice.Bind(ConfirmChoice);
  calls.ClickMapHasBaseImage.Bind(ClickMapHasBaseImage);
  calls.EndChoice.Bind(EndChoice);
  calls.EndClickMap.Bind(EndClickMap);
  calls.DrawChoices.Bind(DrawChoices);
  calls.DrawClickMap.Bind(DrawClickMap);
  calls.BuildChoiceGraphs.Bind(BuildChoiceGraphs);
  calls.BuildClickMapGraphs.Bind(BuildClickMapGraphs);
  calls.BlendChoiceImages.Bind(BlendChoiceImages);
  calls.BlendClickMapBase.Bind(BlendClickMapBase);
}

// The backlog list and page-back.
void BindBacklog(UiCalls& calls) {
  calls.OpenBacklogList.Bind(OpenBacklogList);
  calls.CloseBacklogList.Bind(CloseBacklogList);
  calls.TickBacklogList.Bind(TickBacklogList);
  // ClickBacklogList acts on the hover that HoverBacklogList last stored, so the caller's order of
  // hover and click decides what a click hits. TickBacklogList likewise repeats on the stored up
  // or down hover.
  calls.ClickBacklogList.Bind(ClickBacklogList);
  calls.ReleaseBacklogList.Bind(ReleaseBacklogList);
  calls.HoverBacklogList.Bind(HoverBacklogList);
  calls.WheelBacklogList.Bind(WheelBacklogList);
  calls.DrawBacklogList.Bind(DrawBacklogList);
  calls.BuildBacklogListGraphs.Bind(BuildBacklogListGraphs);
  // Page-back gets no draw, hover, tick or graph slot: its pages are shown by changing the message
  // text, background, characters and name plate.
  calls.EnterBacklogPageBack.Bind(EnterBacklogPageBack);
  calls.LeaveBacklogPageBack.Bind(LeaveBacklogPageBack);
  calls.WheelBacklogPageBack.Bind(WheelBacklogPageBack);
  calls.ClickBacklogPageBack.Bind(ClickBacklogPageBack);
}

// The settings screen.
void BindConfigScreen(UiCalls& calls) {
  calls.OpenConfigScreen.Bind(OpenConfigScreen);
  calls.ClickConfigScreen.Bind(ClickConfigScreen);
  calls.ReleaseConfigScreen.Bind(ReleaseConfigScreen);
  calls.HoverConfigScreen.Bind(HoverConfigScreen);
  calls.CloseConfigScreen.Bind(CloseConfigScreen);
  calls.TickConfigScreen.Bind(TickConfigScreen);
  calls.DrawConfigScreen.Bind(DrawConfigScreen);
  calls.BuildConfigScreenGraphs.Bind(BuildConfigScreenGraphs);
}

}  // namespace

void BindUiCalls() {
  UiCalls& calls = gUiCalls;
  // Binding only stores each function in its slot; none of them runs here.
  calls.LoadSystemDefinitions.Bind(LoadSystemDefinitions);
  calls.ShowBlockingMessage.Bind(ShowBlockingMessage);
  calls.LoadFontAtlas.Bind(LoadFontAtlas);
  calls.BuildFontAtlas.Bind(BuildFontAtlas);
  calls.BuildHiraganaCache.Bind(BuildHiraganaCache);
  calls.SaveFontAtlasFile.Bind(SaveFontAtlasFile);
  calls.DeletePanicPicture.Bind(DeletePanicPicture);
  calls.ClearMessage.Bind(ClearMessage);
  calls.ClearBacklog.Bind(ClearBacklog);
  calls.DrawMessageText.Bind(DrawMessageText);
  calls.RebuildPageGlyphGraphs.Bind(RebuildPageGlyphGraphs);
  // EnterBacklogPageBack also calls CompleteMessageReveal directly, before the first stored page
  // replaces the text.
  calls.CompleteMessageReveal.Bind(CompleteMessageReveal);
  calls.RevealAllGlyphs.Bind(RevealAllGlyphs);
  calls.ClearPendingNamePlate.Bind(ClearPendingNamePlate);
  // No slot is bound twice, so the order of the helpers does not change the result.
  BindMessageWindow(calls);
  BindSaveFiles(calls);
  BindChoices(calls);
  BindConfirmDialog(calls);
  BindSystemMenus(calls);
  BindSaveScreen(calls);
  BindBacklog(calls);
  BindConfigScreen(calls);
  // Binding runs once at start-up, before the first menu opens.
  InitSystemMenuTexts();
}
