#include "core/input/input_poll.h"

#include <array>
#include <string>

#include "common/routing.h"
#include "common/screen_origin.h"
#include "common/sjis.h"
#include "core/archive/archive_tables.h"
#include "core/config/registry_settings.h"
#include "core/input/input_globals.h"
#include "core/input/input_routing.h"
#include "core/input/key_routing.h"
#include "core/input/window_menu_input.h"
#include "core/loop/frame_clock.h"
#include "core/loop/script_mode.h"
#include "core/startup/new_game.h"
#include "core/ui_calls.h"
#include "platform/input_state.h"
#include "platform/key_codes.h"
#include "script/call_stack.h"
#include "script/interpreter.h"
#include "script/script_jumps.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

constexpr int kKeyCount = 256;

// The file's name without its folder and extension.
std::string ScriptNameOfPath(const std::string& path) {
  size_t slash = FindLastAsciiByte(path, '/');
  size_t backslash = FindLastAsciiByte(path, '\\');
  size_t start = 0;
  if (slash != std::string::npos) start = slash + 1;
  if (backslash != std::string::npos && backslash + 1 > start) start = backslash + 1;
  std::string name = path.substr(start);
  size_t dot = FindLastAsciiByte(name, '.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

bool ScriptArchivesHold(const std::string& name) {
  if (name.empty()) return false;
  for (const ArchiveTable& archive : gScriptArchives) {
    if (archive.Find(name) >= 0) return true;
  }
  return false;
}

// A script file dropped on the window starts the title's script of the same name afresh; a file
// that names none of its scripts changes nothing.
void StartDroppedScript() {
  std::string path;
  if (GetDragFilePath(&path) != 0) return;
  std::string name = ScriptNameOfPath(path);
  if (!ScriptArchivesHold(name)) return;
  ReturnToScriptMode();
  gSceneMode = kSceneScript;
  gBlockNest = 0;
  gCallDepth = 0;
  JumpToScript(name, false);
  ResetSpritePositions();
}

void ReadPointer() {
  int x = 0;
  int y = 0;
  GetMousePoint(&x, &y);
  gRawMouseX = x;
  gRawMouseY = y;
  int32_t game_x = x - gScreenOriginX;
  int32_t game_y = y - gScreenOriginY;
  if (game_x == gMouseX && game_y == gMouseY && gFrameCounter % 8 != 0) return;
  gMouseX = game_x;
  gMouseY = game_y;
  HandleMouseMove();
}

// New presses first, then releases. gMouseButtons takes each edge as it is handed out, so a
// release that comes with a used press stays pending for the next poll.
bool PollButtons() {
  int held = GetMouseInput();
  gSystemVariables[SysMouseButtons] = held;
  int pressed = held & ~gMouseButtons;
  int released = gMouseButtons & ~held;
  if (pressed != 0) {
    gMouseButtons |= pressed;
    if (HandleMousePress(pressed)) return true;
  }
  if (released != 0) {
    gMouseButtons &= ~released;
    if (HandleMouseRelease(released)) return true;
  }
  return false;
}

bool PollWheel() {
  gWheelDelta = GetMouseWheelRotVol(true);
  return gWheelDelta != 0 && HandleWheel();
}

// Keys in ascending code order; a key's edge is handed out once, and keys after a used one keep
// theirs for the next poll.
bool PollKeys() {
  std::array<char, kKeyCount> keys{};
  GetHitKeyStateAll(keys.data());
  gCtrlHeld = keys[kKeyLeftControl] != 0 || keys[kKeyRightControl] != 0 ? 1 : 0;
  for (int code = 0; code < kKeyCount; ++code) {
    char& delivered = gDeliveredKeys[static_cast<size_t>(code)];
    char now = keys[static_cast<size_t>(code)] != 0 ? 1 : 0;
    if (now == delivered) continue;
    delivered = now;
    bool used = now != 0 ? HandleKeyPress(code) : HandleKeyRelease(code);
    if (used) return true;
  }
  return false;
}

}  // namespace

bool PollInput() {
  if (gPollInputTestHook) return gPollInputTestHook();
  gUiCalls.FollowMenuChoiceHold();
  if (gInputHeldBack > 0) return false;
  if (GetDragFileNum() > 0) {
    StartDroppedScript();
    DragFileInfoClear();
    return true;
  }
  if (GetActiveFlag() == 0) return false;
  if (gScreenMode == kWindowMode && PollWindowMenu()) return true;
  FollowWindowResize();
  ReadPointer();
  return PollButtons() || PollWheel() || PollKeys();
}
