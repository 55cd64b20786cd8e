/*
 * Routes each fetched record to its handler. Opcodes whose owner does not bind handlers are
 * carried out by the interpreter's fixed control handlers, chosen in ControlHandler. The others
 * use gCommandHandlers, filled through BindCommandHandler, which accepts an opcode only from the
 * subsystem the opcode table names as its owner. An opcode that has no bound handler is reported
 * as not built, and the script goes on after it.
 */
#include "script/command_table.h"

#include <string>

#include "common/script_error.h"
#include "common/sjis.h"
#include "script/control_handlers.h"
#include "script/instruction.h"
#include "script/opcodes.h"

namespace {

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
      // OPTION and BREAK share one handler.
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
      // Labels, unknown command words, the opcodes without an action and the unused ones.
      return HandleNoAction;
  }
}

}  // namespace

void ReportNotBuilt(const InstructionRecord& record) {
  // A level-1 script error, with one message in Shift-JIS and one in English.
  ReportScriptError(1, Sjis("未実装の命令: ") + std::to_string(record.Opcode()),
                    "this engine does not carry out command " + std::to_string(record.Opcode()));
}

int EndNotBuilt(const InstructionRecord& record) {
  ReportNotBuilt(record);
  return EndGoOn(record.Slot());
}

bool BindCommandHandler(OpcodeOwner binder, uint8_t opcode, CommandHandler handler) {
  // Both checks are needed: the binder must be a subsystem that binds handlers, and the opcode
  // must belong to it.
  if (!BindsHandlers(binder) || kOpcodeTable[opcode].owner != binder) return false;
  gCommandHandlers[opcode] = handler;
  return true;
}

int DispatchInstruction(InstructionRecord& record) {
  uint8_t opcode = record.Opcode();
  // The owner decides the route, so a control opcode never reaches gCommandHandlers.
  if (!BindsHandlers(kOpcodeTable[opcode].owner)) return ControlHandler(opcode)(record);
  CommandHandler handler = gCommandHandlers[opcode];
  return handler ? handler(record) : EndNotBuilt(record);
}
