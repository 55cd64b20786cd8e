#pragma once

#include <array>
#include <cstdint>

#include "script/opcodes.h"

class InstructionRecord;

// A command handler decodes its record's operands, acts, and ends the step with EndGoOn,
// EndYield or EndStop (instruction.h), returning the step's result.
using CommandHandler = int (*)(InstructionRecord& record);

// The handlers bound so far, by opcode.
inline std::array<CommandHandler, 256> gCommandHandlers{};

// Binds the handler of an opcode the binding subsystem owns (the owner column of kOpcodeTable).
// False for the opcodes of another subsystem, for those the interpreter carries out itself and
// for the unused ones.
bool BindCommandHandler(OpcodeOwner binder, uint8_t opcode, CommandHandler handler);

// A command whose work belongs to a part of the engine not built yet: reported as not built
// ("未実装の命令: " and the opcode), and the script goes on after it.
int EndNotBuilt(const InstructionRecord& record);
// The report alone, for a command that does the rest of its work.
void ReportNotBuilt(const InstructionRecord& record);

// Carries out the fetched record. A command whose handler is not bound yet is reported as not
// built, and the script goes on after it.
int DispatchInstruction(InstructionRecord& record);
