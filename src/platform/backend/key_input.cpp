/*
 * Implements text-entry fields kept in a handle table, with at most one active at a time. The
 * backend feeds typed text, IME composition and edit keys to the active field. Text is stored as
 * converted by Utf8ToSjis, one character at a time checked against the field's limits, and the
 * cursor is a byte offset into that text. A field's state is 0 while editing, 1 once confirmed by
 * Return or keypad Enter and 2 once cancelled by Escape; either ending clears the active handle
 * and turns the backend's text input off.
 */
#include "platform/key_input.h"

#include <algorithm>
#include <cstdint>

#include "common/sjis.h"
#include "platform/backend.h"
#include "platform/default_font.h"
#include "platform/key_codes.h"
#include "platform/system/handle_table.h"

namespace {

constexpr uint32_t kInputColour = 0xFFFFFF;

struct KeyInputField {
  size_t max_bytes;
  bool cancel_valid;
  bool single_byte_only;
  bool digits_only;
  bool double_byte_only;
  std::string text;
  size_t cursor = 0;
  std::string composition;
  int state = 0;
};

HandleTable<KeyInputField> gFields{HandleKind::kKeyInput};
int gActive = -1;

// Null when no handle is active, the handle no longer exists, or the field has already ended, so
// input after Enter or Escape is dropped.
KeyInputField* ActiveField() {
  KeyInputField* field = gFields.Get(gActive);
  return field && field->state == 0 ? field : nullptr;
}

void Deactivate() {
  gActive = -1;
  CurrentBackend().SetTextInput(false);
}

// Byte count of a UTF-8 sequence from its lead byte; ASCII and stray continuation bytes count as
// 1.
size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

bool Accepts(const KeyInputField& field, std::string_view character) {
  // The byte limit counts converted bytes: a field of 4 bytes holding "abc" refuses any two-byte
  // character but still takes one more single byte.
  if (field.text.size() + character.size() > field.max_bytes) return false;
  bool double_byte = character.size() == 2;
  if (field.single_byte_only && double_byte) return false;
  if (field.double_byte_only && !double_byte) return false;
  if (field.digits_only && (double_byte || character[0] < '0' || character[0] > '9')) return false;
  // Characters whose first byte is below 0x20 are refused.
  return static_cast<unsigned char>(character[0]) >= 0x20;
}

// Walks forward from the start with CharLength, which steps over whole characters. It returns
// where the character ending at `position` begins, and 0 when `position` is 0.
size_t PreviousCharacter(const std::string& text, size_t position) {
  size_t previous = 0;
  for (size_t i = 0; i < position; i += CharLength(text, i)) previous = i;
  return previous;
}

void Edit(KeyInputField& field, int code) {
  switch (code) {
    case kKeyReturn:
    case kKeyPadEnter:
      field.state = 1;
      Deactivate();
      break;
    case kKeyEscape:
      if (!field.cancel_valid) break;
      field.state = 2;
      Deactivate();
      break;
    case kKeyBackspace:
      if (field.cursor == 0) break;
      {
        size_t start = PreviousCharacter(field.text, field.cursor);
        field.text.erase(start, field.cursor - start);
        field.cursor = start;
      }
      break;
    case kKeyDelete:
      field.text.erase(field.cursor, CharLength(field.text, field.cursor));
      break;
    case kKeyLeft:
      field.cursor = PreviousCharacter(field.text, field.cursor);
      break;
    case kKeyRight:
      field.cursor += CharLength(field.text, field.cursor);
      break;
    case kKeyHome:
      field.cursor = 0;
      break;
    case kKeyEnd:
      field.cursor = field.text.size();
      break;
    default:
      break;
  }
}

}  // namespace

int MakeKeyInput(size_t max_bytes, bool cancel_valid, bool single_byte_only, bool digits_only,
                 bool double_byte_only) {
  // A new field starts empty with its cursor at 0, but takes no input until SetActiveKeyInput
  // makes it active.
  return gFields.Add(
      {max_bytes, cancel_valid, single_byte_only, digits_only, double_byte_only, {}, 0, {}, 0});
}

int DeleteKeyInput(int handle) {
  if (!gFields.Remove(handle)) return -1;
  // Deleting the active field also turns the backend's text input off.
  if (handle == gActive) Deactivate();
  return 0;
}

void InitKeyInput() {
  gFields.Clear();
  if (gActive != -1) Deactivate();
}

// Passing -1 deactivates and returns 0; any other unknown handle also deactivates but returns -1.
// Reactivating a field resets its state to 0 and drops its composition while keeping its text and
// cursor.
int SetActiveKeyInput(int handle) {
  KeyInputField* field = gFields.Get(handle);
  if (!field) {
    Deactivate();
    return handle == -1 ? 0 : -1;
  }
  field->state = 0;
  field->composition.clear();
  gActive = handle;
  CurrentBackend().SetTextInput(true);
  return 0;
}

int CheckKeyInput(int handle) {
  const KeyInputField* field = gFields.Get(handle);
  return field ? field->state : -1;
}

int GetKeyInputString(int handle, std::string* text) {
  const KeyInputField* field = gFields.Get(handle);
  if (!field) return -1;
  *text = field->text;
  return 0;
}

bool GetKeyInputView(int handle, KeyInputView* view) {
  const KeyInputField* field = gFields.Get(handle);
  if (!field) return false;
  *view = {field->text, field->cursor, field->composition};
  return true;
}

int DrawKeyInputString(int x, int y, int handle) {
  KeyInputView view;
  if (!GetKeyInputView(handle, &view)) return -1;
  std::string shown = view.text;
  // The composition is shown at the cursor, which is clamped to the text length.
  shown.insert(std::min(view.cursor, shown.size()), view.composition);
  return DrawString(x, y, shown, kInputColour);
}

// Draws no mode indicator and always reports success.
int DrawKeyInputModeString(int, int) {
  return 0;
}

void KeyInputText(std::string_view utf8) {
  KeyInputField* field = ActiveField();
  if (!field) return;
  field->composition.clear();
  // Committed text replaces the composition, then each UTF-8 sequence is converted alone: in "aé",
  // 'a' takes one byte and é's lead byte gives a length of 2. A truncated final sequence is
  // clamped to the bytes left. A character that fails conversion or Accepts is skipped while the
  // rest are still inserted.
  for (size_t i = 0; i < utf8.size();) {
    size_t length = std::min(Utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    std::optional<std::string> character = Utf8ToSjis(utf8.substr(i, length));
    i += length;
    if (!character || character->empty() || !Accepts(*field, *character)) continue;
    field->text.insert(field->cursor, *character);
    field->cursor += character->size();
  }
}

void KeyInputComposition(std::string_view utf8) {
  if (KeyInputField* field = ActiveField())
    field->composition = Utf8ToSjis(utf8).value_or(std::string());
}

void KeyInputEditKey(int code) {
  KeyInputField* field = ActiveField();
  // Edit keys are ignored while a composition is shown.
  if (field && field->composition.empty()) Edit(*field, code);
}
