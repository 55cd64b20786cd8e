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

struct InputState {
  int mouse_x = 0;
  int mouse_y = 0;
  int buttons = 0;
  int wheel = 0;
  std::array<char, 256> keys{};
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
  return gInput.buttons;
}

int GetMouseWheelRotVol(bool clear) {
  int notches = gInput.wheel;
  if (clear) gInput.wheel = 0;
  return notches;
}

int GetHitKeyStateAll(char* state) {
  std::memcpy(state, gInput.keys.data(), gInput.keys.size());
  return 0;
}

int CheckHitKey(int code) {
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

void InputMouseButton(int bit, bool down) {
  gInput.buttons = down ? gInput.buttons | bit : gInput.buttons & ~bit;
}

void InputWheel(int notches) {
  gInput.wheel += notches;
}

void InputKey(int code, bool down) {
  if (code <= 0 || code > 255) return;
  gInput.keys[static_cast<size_t>(code)] = down ? 1 : 0;
  if (down) KeyInputEditKey(code);
}

void InputFocus(bool active) {
  gInput.active = active;
}

void InputDrop(std::string_view utf8_path) {
  gInput.drops.push_back(Utf8ToSjis(utf8_path));
}

void InputReleaseAll() {
  gInput.buttons = 0;
  gInput.keys.fill(0);
}
