#pragma once

// What the quick buttons, their keys and the system popup do.

enum QuickButtonAction : int {
  kQuickSkip = 1,
  kQuickHideWindow = 2,
  kQuickBacklog = 3,
  kQuickAuto = 4,
  kQuickSave = 5,
  kQuickLoad = 6,
  kQuickSaveScreen = 7,
  kQuickLoadScreen = 8,
  kQuickSettings = 9,
  kQuickReplayVoice = 10,
  kQuickEnd = 11,  // as are 13, 14 and 15
  kQuickTitleAction = 12,
  kQuickPanic = 16,
};

// Runs action n (1..16) unless a screen, a dialog, an emotion symbol, a frame animation or a movie
// has the player's attention; system sound 9 plays even when the action's own condition fails.
// The hover is tested again afterwards.
void RunQuickButtonAction(int n);
