#pragma once

#include <array>
#include <cstdint>
#include <string>

// The texts of the confirmation dialogs, in their fixed order; the system definitions fill them
// and the dialog shows the one it is given.
enum ConfirmText : int {
  kConfirmSaved,
  kConfirmExit,
  kConfirmKaiso,  // end the scene replay
  kConfirmTitle,
  kConfirmLoad,
  kConfirmDelete,
  kConfirmOverCopy,
  kConfirmOverSave,
  kConfirmChangeName,
  kConfirmCantSave,
  kConfirmQuickLoad,
  kConfirmQuickSave,
  kConfirmTextCount,
};

inline std::array<std::string, kConfirmTextCount> gConfirmTexts;

// Where a dialog's picture (a text naming one) sits on the panel, from CONFIRM_GRA; a non-zero
// `centred` makes x the picture's middle.
struct ConfirmPicturePlacement {
  int32_t x = 0;
  int32_t y = 0;
  int32_t centred = 0;
};
inline ConfirmPicturePlacement gConfirmPicture;

// The first player name (0..3) the name-entry dialog edits.
inline int32_t gNameEntryMode = 0;
