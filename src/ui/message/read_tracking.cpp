/*
 * Decides for each text line whether it was read before, using a flag index made of the script's
 * read-flag base plus the line number. From that it picks the glyph colour, sets the
 * last-line-read cell, and starts or stops skipping as the skip setting says. The quick buttons
 * are hit-tested again only when the shown read state changes.
 */
#include "ui/message/read_tracking.h"

#include <string>

#include "common/message_state.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "script/script_slots.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/window/quick_buttons.h"

namespace {

// The read flag of the slot's running line, or -1 when the line is not tracked. A flag outside
// the read flags is reported once per script.
int32_t ReadFlagOfLine(const ScriptSlot& script) {
  if (script.read_flag_base < 0) return -1;
  int64_t flag = int64_t{script.source_line} + script.read_flag_base;
  if (flag >= 0 && flag < kReadFlagCount) return static_cast<int32_t>(flag);
  // Only the last reported script name is kept, so a run of bad lines in one script reports once;
  // switching back and forth between scripts reports again.
  static std::string reported_script;
  if (reported_script != script.name) {
    reported_script = script.name;
    ReportScriptError(1, Sjis("既読フラグが範囲外: ") + script.name + " " + std::to_string(flag),
                      "the line's read flag is past the " + std::to_string(kReadFlagCount) +
                          " read flags; its reading is not kept");
  }
  return -1;
}

uint32_t Colour(int cell) {
  return static_cast<uint32_t>(gSystemVariables[static_cast<size_t>(cell)]);
}

uint32_t ReadColour() {
  return Colour(gSettings[SettingReadColour] != 0 ? SysReadMessageColour : SysMessageColour);
}

void SetSkipping(int32_t mode) {
  gSkipMode = mode;
  gSystemVariables[SysSkipCopy] = mode;
}

}  // namespace

uint32_t MarkLineRead(int slot) {
  uint32_t colour = Colour(SysMessageColour);
  int32_t flag = ReadFlagOfLine(gScriptSlots[static_cast<size_t>(slot)]);
  if (flag < 0) {
    gSystemVariables[SysLastLineRead] = 1;
    return colour;
  }
  // With mark-all-read on, the flag is set before the test, so the line counts as read below.
  if (gSystemVariables[SysMarkAllRead] != 0) SetReadFlag(flag);
  // While the skip key is held, the line is marked and coloured, but skip mode and the quick
  // buttons are left alone, and the last-line-read cell stays 0 even for read text.
  if (gSkipKeyHeld != 0) {
    gSystemVariables[SysLastLineRead] = 0;
    if (TestReadFlag(flag) == 1) return ReadColour();
    SetReadFlag(flag);
    return colour;
  }
  if (TestReadFlag(flag) == 1) {
    colour = ReadColour();
    gSystemVariables[SysLastLineRead] = 1;
    // Skip setting 1 resumes skipping at gReadSkip on read text. Settings 0 and 1 stop skipping at
    // unread text; settings 2 and up leave skipping as it is.
    if (gSettings[SettingSkipMode] == 1) SetSkipping(gReadSkip);
  } else {
    gSystemVariables[SysLastLineRead] = 0;
    if (gSettings[SettingSkipMode] < 2) SetSkipping(0);
  }
  if (gReadStateShown != gSystemVariables[SysLastLineRead]) {
    HitTestQuickButtons();
    gReadStateShown = gSystemVariables[SysLastLineRead];
  }
  // The flag is set after the test, so a line seen for the first time is coloured unread now and
  // read the next time.
  SetReadFlag(flag);
  return colour;
}
