/*
 * Runs the script commands that put text and speaker names on the message page and make the script
 * wait for a page turn or a click. Each handler reads its operands from the InstructionRecord
 * first. It then checks Damaged once before acting, and ends by returning one of the End helpers
 * for the record's slot. In the staff-roll scene, text lines go to the extras instead of the page.
 * Click and page waits feed lengths to the auto-mode timer, and page waits can pass on a running
 * total kept in gAutoWaitAccum.
 */
#include <string>

#include "common/message_state.h"
#include "common/routing.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/extras_calls.h"
#include "script/command_table.h"
#include "script/instruction.h"
#include "script/step_loop.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/commands/ui_commands.h"
#include "ui/message/message_clear.h"
#include "ui/message/message_layout.h"
#include "ui/message/message_page.h"
#include "ui/message/name_substitution.h"
#include "ui/message/read_tracking.h"
#include "ui/message/speaker_name.h"

namespace {

// Speaker numbers 0..3 pick gConfigTexts[0..3]; for example, a script value of 4 is reported and
// no name is shown.
constexpr int kPlayerNames = 4;
// The length a click wait counts for the auto mode.
constexpr int kClickWaitLength = 20;

int HandleText(InstructionRecord& record) {
  std::string line = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  std::string text = SubstituteNames(line);
  if (gSceneMode == kSceneStaffRoll) {
    // The staff roll needs the extras call; without it the record ends as not built and no text is
    // stored.
    if (!gExtrasCalls.AddStaffRollLine.IsBound()) return EndNotBuilt(record);
    gExtrasCalls.AddStaffRollLine(text);
    return EndYield(record.Slot());
  }
  // gPendingText is filled before LayoutMessage runs further down, and MarkLineRead also runs
  // before it, so the layout sees this line and its read colour.
  gPendingText = text;
  // A game saved while the line shows resumes after it; the page is saved with the game.
  if (record.Slot() == 0) gSystemVariables[SysSavePc] = record.End();
  gTextColour = MarkLineRead(record.Slot());
  // While skipping, gStepAgain is raised so the step loop can carry on past this line; HandleVsync
  // clears it again.
  if (gSkipMode != 0) gStepAgain = 1;
  LayoutMessage();
  return EndGoOn(record.Slot());
}

int HandlePageWait(InstructionRecord& record) {
  // With accumulation on, the running total replaces a fixed length for the auto wait, and the
  // total is cleared so the next page starts again from zero.
  if (gConfig[CfgAutoWaitAccumulates] != 0) {
    ComputeAutoWait(gAutoWaitAccum);
    gAutoWaitAccum = 0;
  }
  gWaitState = kWaitPage;
  return EndYield(record.Slot());
}

int HandleEqualsLine(InstructionRecord& record) {
  // Unlike HandleClick, this wait also clears the auto-wait total, so it ends a stretch of text
  // the same way a page wait does.
  gWaitState = kWaitClick;
  ComputeAutoWait(kClickWaitLength);
  gAutoWaitAccum = 0;
  return EndYield(record.Slot());
}

int HandleClick(InstructionRecord& record) {
  gWaitState = kWaitClick;
  ComputeAutoWait(kClickWaitLength);
  return EndYield(record.Slot());
}

int HandleClearMessage(InstructionRecord& record) {
  ClearMessage();
  return EndYield(record.Slot());
}

// The name is also kept in gBacklogSpeaker, and MarkLineRead runs here as well, so the speaker
// line gets the same read state as a text line.
void ShowSpeaker(const InstructionRecord& record, const std::string& name) {
  ShowSpeakerName(name, MarkLineRead(record.Slot()));
  gBacklogSpeaker = name;
}

int HandlePlayerSpeaker(InstructionRecord& record) {
  int n = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  // Out-of-range numbers are reported and play goes on without a name rather than stopping.
  if (n >= kPlayerNames) {
    ReportScriptError(1, Sjis("主人公の番号が範囲外: ") + std::to_string(n),
                      "player names run 0.." + std::to_string(kPlayerNames - 1));
    return EndGoOn(record.Slot());
  }
  ShowSpeaker(record, gConfigTexts[static_cast<size_t>(n)]);
  return EndGoOn(record.Slot());
}

int HandleSpeaker(InstructionRecord& record) {
  std::string name = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  ShowSpeaker(record, SubstituteNames(name));
  return EndGoOn(record.Slot());
}

}  // namespace

void BindMessageCommands() {
  constexpr OpcodeOwner kUi = OpcodeOwner::kUi;
  BindCommandHandler(kUi, kOpText, HandleText);
  BindCommandHandler(kUi, kOpPageWait, HandlePageWait);
  BindCommandHandler(kUi, kOpEqualsLine, HandleEqualsLine);
  BindCommandHandler(kUi, kOpClick, HandleClick);
  BindCommandHandler(kUi, kOpClearMessage, HandleClearMessage);
  BindCommandHandler(kUi, kOpPlayerSpeaker, HandlePlayerSpeaker);
  BindCommandHandler(kUi, kOpSpeaker, HandleSpeaker);
}
