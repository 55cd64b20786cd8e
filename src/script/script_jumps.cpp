#include "script/script_jumps.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/routing.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/archive/searched_archives.h"
#include "core/extras_calls.h"
#include "core/loop/script_mode.h"
#include "core/stage_calls.h"
#include "core/startup/new_game.h"
#include "core/ui_calls.h"
#include "script/call_stack.h"
#include "script/control_handlers.h"
#include "script/instruction.h"
#include "script/interpreter.h"
#include "script/script_labels.h"
#include "script/script_loader.h"
#include "script/script_slots.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

struct Target {
  std::string name;
  std::optional<std::string> label;
};

// Whether the record is the code's last, which only the closing 0 byte follows.
bool ClosesTheCode(const InstructionRecord& record) {
  const ScriptSlot& script = gScriptSlots[static_cast<size_t>(record.Slot())];
  return record.End() + 1 == script.code_size &&
         script.code[static_cast<size_t>(record.End())] == 0;
}

// "NAME" or "NAME:LABEL"; an empty label counts as none.
Target SplitTarget(std::string_view target) {
  size_t colon = FindAsciiByte(target, ':');
  if (colon == std::string_view::npos) return {std::string(target), std::nullopt};
  std::string label(target.substr(colon + 1));
  if (label.empty()) return {std::string(target.substr(0, colon)), std::nullopt};
  return {std::string(target.substr(0, colon)), label};
}

void ReportMissingScript(const std::string& name) {
  ReportScriptError(
      1, Sjis("スクリプト(") + name + Sjis(")がない"),
      "no jump: script " + ToUpperAscii(name) + " not found" + ScriptArchivesSearched());
}

// Where a freshly loaded script starts: its label, or its beginning when it has none.
int32_t StartOf(const ScriptSlot& script, const std::optional<std::string>& label) {
  if (!label) return 0;
  auto offset = FindLabel(script, *label);
  if (!offset) {
    ReportMissingLabel(script, *label);
    return 0;
  }
  return *offset;
}

void EndCall2() {
  gCall2Target.clear();
  gSystemVariables[SysCall2Running] = 0;
}

// After a jump made from a CALL2 sub-script the sub-script is over and slot 0 runs on.
int SlotAfterJump(int slot) {
  if (slot != 0) EndCall2();
  gWorkingPc = gScriptSlots[0].pc;
  return 0;
}

}  // namespace

int JumpToScript(std::string_view target, bool call) {
  ScriptSlot& main = gScriptSlots[0];
  if (call && gCallDepth >= kMaxCallDepth) {
    ReportScriptError(1, Sjis("CALLが深すぎる: ") + std::string(target),
                      "no call: " + std::to_string(kMaxCallDepth) + " calls are already open");
    return 1;
  }
  ClearJumpScopedCells();
  int32_t depth = gCallDepth;
  int32_t nest = gBlockNest;
  if (call) {
    gCallFrames[static_cast<size_t>(gCallDepth)] = {main.name, main.pc, gBlockNest};
    ++gCallDepth;
    gSystemVariables[SysSaveCallDepth] = gCallDepth;
  } else {
    gBlockNest = 0;
    gCallDepth = 0;
  }
  Target parts = SplitTarget(ToUpperAscii(target));
  if (LoadScript(parts.name, 0) != 0) {
    gCallDepth = depth;
    gBlockNest = nest;
    ReportMissingScript(parts.name);
    return 1;
  }
  main.pc = StartOf(main, parts.label);
  gWaitState = kWaitNone;
  return 0;
}

int JumpToLabel(std::string_view label) {
  auto offset = FindLabel(gScriptSlots[0], label);
  if (!offset) {
    ReportMissingLabel(gScriptSlots[0], label);
    return 1;
  }
  gScriptSlots[0].pc = *offset;
  return 0;
}

int HandleJump(InstructionRecord& record) {
  uint8_t keep_screen = record.U8();
  std::string target = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  if (keep_screen == 0) {
    RestoreScreenState(0);
    gStageCalls.RebuildGraphics(1);
  }
  if (gSystemVariables[SysPlayState] == kReplay) {
    gExtrasCalls.ReturnToView();
    return 1;
  }
  int slot = record.Slot();
  if (JumpToScript(target, false) == 0) slot = SlotAfterJump(slot);
  ResetSpritePositions();
  return EndGoOn(slot);
}

int HandleCall(InstructionRecord& record) {
  std::string target = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  int slot = record.Slot();
  gScriptSlots[static_cast<size_t>(slot)].pc = record.End();
  // From a CALL2 sub-script the sub-script goes on: the callee waits in slot 0 until the
  // sub-script's END, and its own END returns after the CALL2.
  if (JumpToScript(target, true) == 0 && slot == 0) gWorkingPc = gScriptSlots[0].pc;
  ResetSpritePositions();
  return EndGoOn(slot);
}

int HandleEnd(InstructionRecord& record) {
  if (gSystemVariables[SysCall2Running] != 0) {
    EndCall2();
    return 0;
  }
  if (gCallDepth == 1 && gSystemVariables[SysPlayState] == kReplay) {
    gExtrasCalls.ReturnToView();
    return 1;
  }
  gUiCalls.ClearSaveThumbnail();
  if (gCallDepth <= 0) {
    // Nothing to return to: the scene halts here instead of running past the code. The END the
    // compiler closes every script with stands past the file's last line.
    const ScriptSlot& script = gScriptSlots[static_cast<size_t>(record.Slot())];
    ReportScriptError(1, Sjis("ネストエラーでリターンできない"),
                      ClosesTheCode(record)
                          ? "at the end of " + script.name +
                                ": the script ran past its last line with no END there and no "
                                "CALL to return to; the scene stops"
                          : "RETURN with no CALL to return to; the scene stops");
    gSceneMode = kSceneHalted;
    gWorkingPc = record.Start();
    return EndStop(record.Slot());
  }
  const CallFrame& frame =
      gCallFrames[static_cast<size_t>(std::min(gCallDepth, kMaxCallDepth) - 1)];
  gBlockNest = frame.block_nest;
  --gCallDepth;
  // When the caller cannot be loaded again the returning script stays where it is, so the next
  // step returns to the frame below.
  if (LoadScript(frame.script_name, 0) == 0) gScriptSlots[0].pc = frame.resume_pc;
  return 1;
}

int HandleCall2(InstructionRecord& record) {
  std::string target = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  gScriptSlots[static_cast<size_t>(record.Slot())].pc = record.End();
  gCall2Target = target;
  Target parts = SplitTarget(target);
  if (LoadScript(parts.name, kCall2Slot) != 0) {
    ReportMissingScript(parts.name);
    gCall2Target.clear();
    return 0;
  }
  ScriptSlot& sub = gScriptSlots[kCall2Slot];
  sub.pc = StartOf(sub, parts.label);
  gSystemVariables[SysCall2Running] = 1;
  return 0;
}
