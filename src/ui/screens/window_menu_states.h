#pragma once

// The game window's menu in window mode: end (back to the title, end the game, end a replay), save,
// load, settings, normal size and maximise, its items enabled as the game allows.

// What UpdateMenuItemStates is told.
inline constexpr int kMenuNormalPlay = 0;
inline constexpr int kMenuSelectionTree = 1;
inline constexpr int kMenuReplay = 2;
inline constexpr int kMenuModal = 3;

// Clears the menu; in window mode with build = 1 adds the items and sets their states by the play
// state S1 and saving control S0, the whole menu off while an overlay screen is open or choices
// are dropped. gNormalSizeItemShown says whether "標準サイズ" was added.
void BuildWindowMenu(int build);
// The items' states for a context; while the staff roll runs every item that opens a screen or a
// dialog is off; the whole menu off while an overlay screen is open or choices are dropped
// (MenuChoicesDropped). Quick save is blocked while "保存" is off, and the hovered quick button is
// cleared.
void UpdateMenuItemStates(int context);
// The items' states again for the last context, after the staff roll started or ended.
void RefreshMenuItemStates();
// Per frame: when choices came to be dropped or no longer are, the items and an open popup's
// items are set again.
void FollowMenuChoiceHold();
