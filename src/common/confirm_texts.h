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

// The first player name (0..3) the name-entry dialog edits.
inline int32_t gNameEntryMode = 0;
