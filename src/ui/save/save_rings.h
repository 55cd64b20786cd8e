#pragma once

#include <functional>

// The two rings of ten slots (fewer where a page holds fewer) on the first slots of their pages
// (the auto-save and the quick-save page of the configuration): the newest save on the page's
// first slot, older ones moved one slot on, the oldest dropped. A ring moves only once its new
// save is whole; a save it cannot move on stops the new save, which is told as not made, so that
// no save is written over.

// A choice or click map starts: saved unless saving is barred, there is no auto-save page, or the
// game was loaded just before the instruction that started it.
void AutoSaveAtChoice();
// True when it saved; false when refused or the save could not be written.
bool QuickSave();
// Loads the newest quick save.
void QuickLoad();

// GAMEINIT: SysNoSaveExists := 1 when none of the slot files 1..200 exists, else 0.
void CheckNoSaveExists();

// Start-up, in the save folder's turn: finishes a swap of two slots that was cut short, deletes
// what killed saves left in the save folder (the temporaries of writers no longer running, a
// staged save outside the rings or one that is not whole, and without following them, links at
// the names of temporaries) and finishes a ring save that was staged whole, so each ring holds
// its newest whole save first.
void TidySaveFolder();

// Test hooks: when set, each runs in place of its call.
inline std::function<void()> gAutoSaveAtChoiceTestHook;
inline std::function<bool()> gQuickSaveTestHook;
inline std::function<void()> gQuickLoadTestHook;
inline std::function<void()> gCheckNoSaveExistsTestHook;
