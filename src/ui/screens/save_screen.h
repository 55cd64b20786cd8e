#pragma once

#include <cstdint>
#include <vector>

#include "common/image_pair.h"
#include "ui/save/load_game.h"
#include "ui/window/picture_parts.h"

// The save/load screen (overlay 5): pages of slot panels with each slot's date, time, title and
// thumbnail, in a save mode and a load mode it can switch between; it also deletes, copies and
// moves slots. Overwriting, loading, deleting and copying over ask the confirmation dialog first,
// whose yes comes back to RunConfirmedSaveAction. The page is gSaveScreenPage (save_state.h).

inline constexpr int32_t kLoadScreen = 0;
inline constexpr int32_t kSaveScreen = 1;

// What is under the mouse: 0 nothing, 1..20 a page tab (page item - 1), 21..28 a button, 100 + i
// panel i of the page.
inline constexpr int32_t kFirstTabItem = 1;
inline constexpr int32_t kButtonDelete = 21;
inline constexpr int32_t kButtonClose = 22;
inline constexpr int32_t kButtonPreviousPage = 23;
inline constexpr int32_t kButtonNextPage = 24;
inline constexpr int32_t kButtonCopy = 25;
inline constexpr int32_t kButtonMove = 26;
inline constexpr int32_t kButtonSaveScreen = 27;
inline constexpr int32_t kButtonLoadScreen = 28;
inline constexpr int32_t kFirstPanelItem = 100;

enum SaveScreenAction : int32_t {
  kActionNone = 0,
  kActionDelete = 1,
  kActionCopyFrom = 2,
  kActionMoveFrom = 3,
  kActionCopyTo = 4,
  kActionMoveTo = 5,
};

struct SaveScreenState {
  int32_t mode = kLoadScreen;
  int32_t item = 0;
  int32_t action = kActionNone;
  int32_t source = 0;  // the slot chosen to copy or move, 0 none
  int32_t remembered_save_page = 0;
  int32_t remembered_load_page = 0;
  ImagePair base;
  // Only the tabs and buttons are ever drawn from the lit and hover pictures: those are kept.
  PictureParts lit;
  ImagePair panel;
  ImagePair panel_hovered;
  PictureParts hover;
  ImagePair marker;  // "sys_sv_latest", optional
  // One per panel of a page; a panel with nothing to show has no picture.
  std::vector<ImagePair> panels;
  // The slot file of each panel, read when the page is shown and when an operation changes it:
  // hovering reads no file.
  std::vector<SlotSummary> slots;
};
inline SaveScreenState gSaveScreen;

// Refused while saving is forbidden (save mode), another overlay is open or a frame sequence runs.
void OpenSaveLoadScreen(int mode, int no_transition);
void CloseSaveLoadScreen();
// Reads the slot files again and draws the panels of the page.
void ShowSavePage(int32_t page);
// Reads the slot file of a panel of the page again (it was saved or deleted) and draws the panel.
void RefreshSavePanel(int panel);
// Panel i's soft image: the slot's date, time, title lines and, by the layout, its thumbnail.
// Nothing for a panel the page does not have.
void DrawSaveSlotInfo(int panel);
void HoverSaveLoadScreen();
void ClickSaveLoadScreen(int buttons);
// The yes of the dialog this screen opened (overwrite, delete, load, copy over).
void RunConfirmedSaveAction();
void DrawSaveLoadScreen();
void BuildSaveLoadScreenGraphs();
// The five page pictures of a mode, without their graphs.
void LoadSaveScreenImages(int mode);
void ReleaseSaveScreenImages();
