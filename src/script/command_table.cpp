#include "script/command_table.h"

#include <array>
#include <string>

#include "common/script_error.h"
#include "common/sjis.h"
#include "script/control_handlers.h"
#include "script/instruction.h"
#include "script/opcodes.h"

namespace {

// The message, wait, stage, sound, system and extras commands: their handlers are bound by the
// subsystems that carry them out.
constexpr std::array<uint8_t, 256> BindableOpcodes() {
  std::array<uint8_t, 256> bindable{};
  constexpr int kRanges[][2] = {// Messages and waits.
                                {1, 1},
                                {3, 5},
                                {12, 13},
                                {32, 32},
                                {36, 39},
                                {72, 72},
                                {78, 78},
                                {83, 84},
                                // Stage and sound.
                                {16, 23},
                                {25, 25},
                                {35, 35},
                                {43, 43},
                                {46, 46},
                                {56, 56},
                                {58, 61},
                                {64, 65},
                                {68, 68},
                                {71, 71},
                                {73, 73},
                                {75, 75},
                                {79, 82},
                                {85, 90},
                                {93, 94},
                                {97, 97},
                                {99, 101},
                                {104, 106},
                                {109, 109},
                                // System, screens, flags and extras.
                                {40, 40},
                                {44, 45},
                                {47, 51},
                                {53, 55},
                                {57, 57},
                                {66, 66},
                                {69, 70},
                                {74, 74},
                                {76, 77},
                                {91, 92},
                                {95, 96},
                                {102, 103},
                                {107, 107},
                                {110, 113}};
  for (const auto& range : kRanges) {
    for (int op = range[0]; op <= range[1]; ++op) bindable[static_cast<size_t>(op)] = 1;
  }
  return bindable;
}

constexpr std::array<uint8_t, 256> kBindable = BindableOpcodes();

std::array<CommandHandler, 256>& BoundHandlers() {
  static std::array<CommandHandler, 256> handlers{};
  return handlers;
}

CommandHandler ControlHandler(uint8_t opcode) {
  switch (opcode) {
    case kOpLine:
      return HandleLine;
    case kOpAssign:
      return HandleAssignment;
    case kOpBlockOpen:
      return HandleBlockOpen;
    case kOpBlockClose:
      return HandleBlockClose;
    case kOpOption:
    case kOpBreak:
      return HandleChoiceExit;
    case kOpJump:
      return HandleJump;
    case kOpCall:
      return HandleCall;
    case kOpGo:
      return HandleGo;
    case kOpIf:
    case kOpLoop:
      return HandleCondition;
    case kOpElse:
      return HandleElse;
    case kOpEnd:
      return HandleEnd;
    case kOpSelect:
    case kOpClickMap:
    case kOpSwitch:
    case kOpCjmp:
      return HandleChoiceBlock;
    case kOpCall2:
      return HandleCall2;
    default:
      // Labels, unknown command words and the opcodes without an action.
      return HandleNoAction;
  }
}

int ReportNotBuilt(const InstructionRecord& record) {
  ReportScriptError(1, Sjis("未実装の命令: ") + std::to_string(record.Opcode()));
  return EndGoOn(record.Slot());
}

}  // namespace

bool BindCommandHandler(uint8_t opcode, CommandHandler handler) {
  if (!kBindable[opcode]) return false;
  BoundHandlers()[opcode] = handler;
  return true;
}

int DispatchInstruction(InstructionRecord& record) {
  uint8_t opcode = record.Opcode();
  if (!kBindable[opcode]) return ControlHandler(opcode)(record);
  CommandHandler handler = BoundHandlers()[opcode];
  return handler ? handler(record) : ReportNotBuilt(record);
}
