/*
 * Handles the name-entry dialog's text field and stores its result. Enter or OK stores a typed
 * name made only of double-byte characters, or the default name when the field is empty, and Esc
 * restores the default. Either way the four names go to the registry and the dialog closes.
 */
#include "ui/screens/name_entry.h"

#include <algorithm>
#include <string>

#include "common/confirm_texts.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "platform/key_input.h"
#include "platform/registry.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/screens/confirm_dialog.h"

namespace {

constexpr size_t kNameBytes = 12;
constexpr int kPlayerNames = 4;
constexpr int kDefaultNames = 10;  // gConfigTexts of the default names

// The edited name's cell, kept inside the four names.
int EditedName() {
  // A gNameEntryMode below 0 edits the first name, and one above 3 edits the fourth.
  return std::clamp<int32_t>(gNameEntryMode, 0, kPlayerNames - 1);
}

void CloseWithDefaultName() {
  gConfigTexts[static_cast<size_t>(EditedName())] =
      gConfigTexts[static_cast<size_t>(kDefaultNames + EditedName())];
  SavePlayerNames();
  CloseConfirmDialog();
}

}  // namespace

void OpenNameField() {
  gConfirmDialog.key_input = MakeKeyInput(kNameBytes, true, false, false, false);
  SetActiveKeyInput(gConfirmDialog.key_input);
}

void CloseNameField() {
  DeleteKeyInput(gConfirmDialog.key_input);
  gConfirmDialog.key_input = -1;
}

bool PollNameField() {
  // CheckKeyInput gives 0 while typing, 1 for Enter and 2 for Esc. Any other result makes a new
  // field.
  switch (CheckKeyInput(gConfirmDialog.key_input)) {
    case 0:
      return true;
    case 1:
      AcceptTypedName();
      return false;
    case 2:
      CloseWithDefaultName();
      return false;
    default:
      OpenNameField();
      return false;
  }
}

bool IsDoubleByteOnly(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && IsLeadByte(static_cast<uint8_t>(text[at]))) at += 2;
  return at == text.size();
}

void AcceptTypedName() {
  std::string text;
  GetKeyInputString(gConfirmDialog.key_input, &text);
  // The default name is checked like typed text, so a default that is not all double-byte also
  // empties the field.
  if (text.empty()) text = gConfigTexts[static_cast<size_t>(kDefaultNames + EditedName())];
  if (!IsDoubleByteOnly(text)) {
    InitKeyInput();
    return;
  }
  gConfigTexts[static_cast<size_t>(EditedName())] = text;
  SavePlayerNames();
  CloseConfirmDialog();
}

void SavePlayerNames() {
  static const char* const kNames[kPlayerNames] = {"NAME1", "NAME2", "NAME3", "NAME4"};
  // The flag is 1 when any of the four names differs from its default, whichever name was edited.
  gNamesChanged = 0;
  for (size_t i = 0; i < kPlayerNames; ++i) {
    if (gConfigTexts[i] != gConfigTexts[kDefaultNames + i]) gNamesChanged = 1;
  }
  gSystemVariables[SysNamesChanged] = gNamesChanged;
  RegIniFile key(gRegistryKey);
  // Only the names from the edited one onwards are written. For example, editing name 3 rewrites
  // NAME3 and NAME4.
  for (int i = EditedName(); i < kPlayerNames; ++i) {
    key.WriteString(gRegistrySection, kNames[i], gConfigTexts[static_cast<size_t>(i)]);
  }
}
