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
constexpr uint8_t kMessageOpcodes[] = {1, 3, 4, 5, 12, 13, 32, 36, 37, 38, 39, 72, 78, 83, 84};
constexpr uint8_t kStageOpcodes[] = {
    16, 17, 18, 19, 20, 21, 22, 23, 25, 35, 43, 46, 56, 58, 59, 60,  61,  64,  65,  68,  71, 73,
    75, 79, 80, 81, 82, 85, 86, 87, 88, 89, 90, 93, 94, 97, 99, 100, 101, 104, 105, 106, 109};
constexpr uint8_t kSystemOpcodes[] = {40, 44, 45,  47,  48,  49,  50,  51,  53, 54,
                                      55, 57, 66,  69,  70,  74,  76,  77,  91, 92,
                                      95, 96, 102, 103, 107, 110, 111, 112, 113};

constexpr std::array<uint8_t, 256> BindableOpcodes() {
  std::array<uint8_t, 256> bindable{};
  for (uint8_t op : kMessageOpcodes) bindable[op] = 1;
  for (uint8_t op : kStageOpcodes) bindable[op] = 1;
  for (uint8_t op : kSystemOpcodes) bindable[op] = 1;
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
