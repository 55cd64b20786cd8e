#include "platform/input_state.h"

#include <array>
#include <cstring>
#include <deque>
#include <optional>

#include "common/sjis.h"
#include "platform/backend.h"
#include "platform/backend/machine_state.h"
#include "platform/key_input.h"

namespace {

// A press and its release can both arrive between two reads (a tap, a tool's instant click): the
// press is kept until a read has seen it, and the release is carried out as the next read starts.
struct InputState {
  int mouse_x = 0;
  int mouse_y = 0;
  int buttons = 0;
  int unread_presses = 0;
  int held_releases = 0;  // released while their press was unread
  int due_releases = 0;   // held releases a read has passed on
  int wheel = 0;
  std::array<char, 256> keys{};
  std::array<char, 256> unread_key_presses{};
  std::array<char, 256> held_key_releases{};
  std::array<char, 256> due_key_releases{};
  bool active = true;
  std::deque<std::optional<std::string>> drops;  // nullopt: a path without an engine form
};

InputState gInput;

}  // namespace

void ResetInputState() {
  gInput = {};
}

int GetMousePoint(int* x, int* y) {
  if (x) *x = gInput.mouse_x;
  if (y) *y = gInput.mouse_y;
  return 0;
}

int SetMousePoint(int x, int y) {
  InputMouseMoved(x, y);
  CurrentBackend().WarpPointer(x, y);
  return 0;
}

int GetMouseInput() {
  // Example for a tap on bit 1 between reads: the press sets buttons and unread_presses, and the
  // release goes to held_releases. The first read clears nothing, moves the held release to due,
  // and returns 1. The second read clears the bit and returns 0.
  gInput.buttons &= ~gInput.due_releases;
  gInput.due_releases = gInput.held_releases;
  gInput.held_releases = 0;
  gInput.unread_presses = 0;
  return gInput.buttons;
}

int GetMouseWheelRotVol(bool clear) {
  int notches = gInput.wheel;
  if (clear) gInput.wheel = 0;
  return notches;
}

// Same three steps as GetMouseInput, per key code. `state` must have room for 256 bytes.
int GetHitKeyStateAll(char* state) {
  for (size_t code = 0; code < gInput.keys.size(); ++code) {
    if (gInput.due_key_releases[code]) gInput.keys[code] = 0;
  }
  gInput.due_key_releases = gInput.held_key_releases;
  gInput.held_key_releases.fill(0);
  gInput.unread_key_presses.fill(0);
  std::memcpy(state, gInput.keys.data(), gInput.keys.size());
  return 0;
}

int CheckHitKey(int code) {
  // Codes outside 0..255 read as not pressed.
  if (code < 0 || code > 255) return 0;
  return gInput.keys[static_cast<size_t>(code)];
}

int GetActiveFlag() {
  return gInput.active ? 1 : 0;
}

int GetDragFileNum() {
  return static_cast<int>(gInput.drops.size());
}

int GetDragFilePath(std::string* path) {
  if (gInput.drops.empty()) return -1;
  std::optional<std::string> oldest = std::move(gInput.drops.front());
  gInput.drops.pop_front();
  // A drop with no converted form is consumed and returns -1, the same as an empty queue; only
  // GetDragFileNum tells the two apart.
  if (!oldest) return -1;
  *path = std::move(*oldest);
  return 0;
}

void DragFileInfoClear() {
  gInput.drops.clear();
}

void InputMouseMoved(int x, int y) {
  gInput.mouse_x = x;
  gInput.mouse_y = y;
}

// A new press cancels any release still pending for the same button. A release of a press no read
// has seen is held instead of applied.
void InputMouseButton(int bit, bool down) {
  if (down) {
    gInput.buttons |= bit;
    gInput.unread_presses |= bit;
    gInput.held_releases &= ~bit;
    gInput.due_releases &= ~bit;
  } else if (gInput.unread_presses & bit) {
    gInput.held_releases |= bit;
  } else {
    gInput.buttons &= ~bit;
  }
}

void InputWheel(int notches) {
  gInput.wheel += notches;
}

void InputKey(int code, bool down) {
  // Code 0 is ignored here, although CheckHitKey accepts it.
  if (code <= 0 || code > 255) return;
  const auto k = static_cast<size_t>(code);
  if (down) {
    gInput.keys[k] = 1;
    gInput.unread_key_presses[k] = 1;
    gInput.held_key_releases[k] = 0;
    gInput.due_key_releases[k] = 0;
    // Every accepted key press is also offered to the active text-entry field as an edit key.
    KeyInputEditKey(code);
  } else if (gInput.unread_key_presses[k]) {
    gInput.held_key_releases[k] = 1;
  } else {
    gInput.keys[k] = 0;
  }
}

void InputFocus(bool active) {
  gInput.active = active;
}

void InputDrop(std::string_view utf8_path) {
  gInput.drops.push_back(Utf8ToSjis(utf8_path));
}

// Clears every held, pending and due flag for both mouse and keyboard, so nothing stays pressed,
// e.g. after the headless backend closes.
void InputReleaseAll() {
  gInput.buttons = gInput.unread_presses = gInput.held_releases = gInput.due_releases = 0;
  gInput.keys.fill(0);
  gInput.unread_key_presses.fill(0);
  gInput.held_key_releases.fill(0);
  gInput.due_key_releases.fill(0);
}
