/*
 * Turns mouse movement and clicks into the save/load screen's work. HoverSaveLoadScreen finds the
 * item under the mouse and stores it in gSaveScreen.item; ClickSaveLoadScreen and
 * RunConfirmedSaveAction act on that stored item, so they depend on a hover having run first.
 * Delete, copy and move live in gSaveScreen.action and source: copy and move first take a source
 * slot (the From actions), then a target (the To actions). Overwrite, load, delete and copy over
 * open the confirmation dialog, whose yes runs RunConfirmedSaveAction; a right click cancels an
 * action or, with none, closes the screen.
 */
#include <string>

#include "common/confirm_kinds.h"
#include "common/confirm_texts.h"
#include "common/routing.h"
#include "core/config/game_config.h"
#include "core/input/input_globals.h"
#include "sound/sound_channels.h"
#include "stage/transitions/screen_transition.h"
#include "ui/save/load_game.h"
#include "ui/save/save_game.h"
#include "ui/save/save_state.h"
#include "ui/save/save_thumbnail.h"
#include "ui/screens/confirm_dialog.h"
#include "ui/screens/save_screen.h"
#include "ui/screens/save_screen_layout.h"
#include "ui/screens/save_slot_files.h"

namespace {

constexpr int kHoverSound = 4;
constexpr int kCloseTransition = 1;
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

bool SlotExists(int slot) {
  // Bounds are checked before indexing gSlotExists by slot - 1.
  return slot >= 1 && slot <= kMaxSaveSlot && gSlotExists[static_cast<size_t>(slot - 1)] != 0;
}

// The hovered panel's slot, 0 when no panel is hovered.
int HoveredSlot() {
  const int32_t item = gSaveScreen.item;
  // Items below 100 are nothing, tabs or buttons, none of which has a slot.
  if (item < kFirstPanelItem) return 0;
  return SlotOfPanel(gSaveScreenPage, item - kFirstPanelItem);
}

void Confirm(int text, int kind) {
  OpenConfirmDialog(gConfirmTexts[static_cast<size_t>(text)], kind);
}

// In the load screen a slot that cannot be loaded is passed over, except as a copy or move target;
// a damaged one can still be deleted, copied or moved.
bool PassedOver(const SaveScreenState& screen, int slot, SlotState state) {
  // Save mode never passes a slot over.
  if (screen.mode != kLoadScreen) return false;
  if (screen.action == kActionCopyTo || screen.action == kActionMoveTo) return false;
  if (!SlotExists(slot)) return true;
  // With no action only a readable slot can be hovered for loading; with delete or a From action a
  // damaged but existing slot stays choosable, e.g. load mode, delete action, damaged slot gives
  // false.
  return screen.action == kActionNone && state != SlotState::kReadable;
}

int32_t PanelUnderMouse(const SaveScreenState& screen) {
  for (int panel = 0; panel < static_cast<int>(screen.panels.size()); ++panel) {
    const int slot = SlotOfPanel(gSaveScreenPage, panel);
    if (slot == 0 || !PanelRect(panel).Holds(gMouseX, gMouseY)) continue;
    const SlotSummary& summary = screen.slots[static_cast<size_t>(panel)];
    // The preview follows the mouse even over a slot that is then passed over.
    ShowSlotThumbnail(summary.thumbnail);
    // A passed-over panel yields 0, so clicking it does nothing.
    return PassedOver(screen, slot, summary.state) ? 0 : kFirstPanelItem + panel;
  }
  return 0;
}

int32_t ItemUnderMouse(const SaveScreenState& screen) {
  // Order gives precedence: a tab found under the mouse replaces a panel, and an offered button
  // replaces both.
  int32_t item = PanelUnderMouse(screen);
  for (int tab = 0; tab < SavePageCount(); ++tab) {
    if (TabRect(tab).Holds(gMouseX, gMouseY)) {
      item = kFirstTabItem + tab;
      break;
    }
  }
  for (int32_t button = kButtonDelete; button <= kButtonLoadScreen; ++button) {
    // Buttons not offered by the cells cannot be hovered or pressed.
    if (ButtonOffered(button) && ButtonRect(button).Holds(gMouseX, gMouseY)) item = button;
  }
  return item;
}

void ShowTab(SaveScreenState& screen, int32_t page) {
  ShowSavePage(page);
  // The load page is remembered for any page, the save page only off the ring pages, where nothing
  // can be saved by hand.
  screen.remembered_load_page = page;
  if (!IsRingPage(page)) screen.remembered_save_page = page;
}

void SwitchMode(SaveScreenState& screen, int32_t mode) {
  screen.action = kActionNone;
  // Pressing the current mode's button only cancels the action.
  if (screen.mode == mode) return;
  screen.source = 0;
  screen.mode = mode;
  // The mode's pictures are released, loaded and turned into graphs in this order, then the page
  // is shown again so the panels are redrawn in the new mode's text colour.
  ReleaseSaveScreenImages();
  LoadSaveScreenImages(mode);
  BuildSaveLoadScreenGraphs();
  ShowSavePage(gSaveScreenPage);
}

void TurnPage(int32_t step) {
  const int32_t pages = SavePageCount();
  // Adding the page count keeps the remainder non-negative: with 5 pages, page 0 and step -1 give
  // (0 - 1 + 5) % 5 = 4.
  ShowSavePage((gSaveScreenPage + step + pages) % pages);
}

void PressButton(SaveScreenState& screen, int32_t button) {
  switch (button) {
    case kButtonDelete:
    case kButtonCopy:
    case kButtonMove:
      // Starting an action drops any source chosen earlier.
      screen.source = 0;
      screen.action = button == kButtonDelete ? kActionDelete
                      : button == kButtonCopy ? kActionCopyFrom
                                              : kActionMoveFrom;
      return;
    case kButtonClose:
      return CloseSaveLoadScreen();
    case kButtonPreviousPage:
      return TurnPage(-1);
    case kButtonNextPage:
      return TurnPage(1);
    case kButtonSaveScreen:
      return SwitchMode(screen, kSaveScreen);
    case kButtonLoadScreen:
      return SwitchMode(screen, kLoadScreen);
    default:
      return;
  }
}

void RefreshPanelOf(int slot) {
  // The panel index on the current page: slot 14 on page 1 with 12 slots per page is panel 14 - 1
  // - 12 = 1.
  RefreshSavePanel(slot - 1 - gSaveScreenPage * gSlotsPerPage);
}

void SaveHere(int slot) {
  SaveGame(slot);
  RefreshPanelOf(slot);
}

// A slot shown empty that another run of the title has saved on since the page was read: the
// page shows it, and the player is asked as for any occupied slot.
void AskAsOccupied(int text, int kind) {
  // The page is read again first so the panel shows the slot as occupied while the player is
  // asked.
  ShowSavePage(gSaveScreenPage);
  Confirm(text, kind);
}

void FinishTransfer(SaveScreenState& screen) {
  screen.action = kActionNone;
  screen.source = 0;
  ShowSavePage(gSaveScreenPage);
}

void MoveHere(SaveScreenState& screen, int slot) {
  // Only a move that took place changes and stores the latest-save marker; a failed one still ends
  // the action.
  if (MoveSlotFile(screen.source, slot)) {
    // The marker follows the file it marks, either way of a swap.
    if (gLatestSave == screen.source) {
      // E.g. moving latest slot 3 onto 7 makes 7 latest; if 7 was latest, the swap has put its
      // file in 3.
      gLatestSave = slot;
    } else if (gLatestSave == slot) {
      gLatestSave = screen.source;
    }
    WriteLatestSave();
  }
  FinishTransfer(screen);
}

void ChoosePanel(SaveScreenState& screen, int slot) {
  switch (screen.action) {
    case kActionNone:
      // In the load screen a slot gets here only if PassedOver let it through, so it is readable
      // and loading is asked.
      if (screen.mode == kLoadScreen) return Confirm(kConfirmLoad, kDialogLoadSave);
      if (IsRingPage(gSaveScreenPage)) return Confirm(kConfirmCantSave, kDialogSingleOk);
      if (SlotExists(slot)) return Confirm(kConfirmOverSave, kDialogOverwriteSave);
      // When saving on the free slot does not happen, the slot is treated as occupied and
      // overwriting is asked.
      if (!SaveGameOnFreeSlot(slot)) return AskAsOccupied(kConfirmOverSave, kDialogOverwriteSave);
      // A save that happened redraws only its own panel.
      return RefreshPanelOf(slot);
    case kActionDelete:
      // Deleting an empty slot does nothing and keeps the delete action.
      if (SlotExists(slot)) Confirm(kConfirmDelete, kDialogDeleteSave);
      return;
    case kActionCopyFrom:
    case kActionMoveFrom:
      if (!SlotExists(slot)) {
        // An empty source cancels the copy or move.
        screen.action = kActionNone;
        return;
      }
      screen.source = slot;
      // The From action becomes its To action, now waiting for a target.
      screen.action = screen.action == kActionCopyFrom ? kActionCopyTo : kActionMoveTo;
      return;
    case kActionCopyTo:
      // Choosing the source again as target is ignored; the target is still awaited.
      if (slot == screen.source) return;
      // The copy is tried only when the screen shows the target empty; an occupied target, or one
      // taken since, asks before overwriting.
      if (SlotExists(slot) || !CopySlotFileOntoFree(screen.source, slot)) {
        return AskAsOccupied(kConfirmOverCopy, kDialogOverwriteByCopy);
      }
      return FinishTransfer(screen);
    case kActionMoveTo:
      if (slot == screen.source) return;
      // A move onto an occupied slot swaps the two files with no confirmation.
      return MoveHere(screen, slot);
    default:
      return;
  }
}

}  // namespace

void HoverSaveLoadScreen() {
  SaveScreenState& screen = gSaveScreen;
  const int32_t item = ItemUnderMouse(screen);
  // The sound plays once on entering a different item, not while staying on it nor on leaving to
  // nothing.
  if (item != 0 && item != screen.item) PlaySystemSound(kHoverSound);
  screen.item = item;
}

void ClickSaveLoadScreen(int buttons) {
  SaveScreenState& screen = gSaveScreen;
  // The right button is handled before the left and wins when both are pressed.
  if ((buttons & kRightButton) != 0) {
    if (screen.action != kActionNone) {
      screen.action = kActionNone;
      return;
    }
    CloseSaveLoadScreen();
    // The transition runs only for a close by right click, not for the close button.
    StartTransition(kCloseTransition);
    return;
  }
  if ((buttons & kLeftButton) == 0) return;
  const int32_t item = screen.item;
  if (item >= kFirstTabItem && item < kButtonDelete) return ShowTab(screen, item - kFirstTabItem);
  if (item >= kButtonDelete && item <= kButtonLoadScreen) return PressButton(screen, item);
  // HoveredSlot is 0 for item 0 and every non-panel item, so such clicks fall through.
  const int slot = HoveredSlot();
  if (slot != 0) ChoosePanel(screen, slot);
}

void RunConfirmedSaveAction() {
  SaveScreenState& screen = gSaveScreen;
  // The slot is the panel still stored as hovered when the dialog answered.
  const int slot = HoveredSlot();
  if (slot == 0) return;
  switch (gConfirmKind) {
    case kDialogOverwriteSave:
      SaveHere(slot);
      break;
    case kDialogDeleteSave:
      // Slot state and the latest-save marker change only when the file was deleted; the panel is
      // redrawn either way.
      if (DeleteSlotFile(slot)) {
        gSlotExists[static_cast<size_t>(slot - 1)] = 0;
        gSlotDescriptions[static_cast<size_t>(slot - 1)].clear();
        if (gLatestSave == slot) {
          gLatestSave = 0;
          WriteLatestSave();
        }
      }
      RefreshPanelOf(slot);
      break;
    case kDialogLoadSave:
      LoadGame(slot);
      // The screen closes after the load.
      CloseSaveLoadScreen();
      break;
    case kDialogOverwriteByCopy:
      CopySlotFile(screen.source, slot);
      // The whole page is read again, as the copy's source may be on it too.
      ShowSavePage(gSaveScreenPage);
      break;
    default:
      break;
  }
  // Every confirmed outcome ends the action, including a copy's target step.
  screen.action = kActionNone;
}
