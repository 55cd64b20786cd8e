#pragma once

#include <cstdint>

class InstructionRecord;

// A command handler decodes its record's operands, acts, and ends the step with EndGoOn,
// EndYield or EndStop (instruction.h), returning the step's result.
using CommandHandler = int (*)(InstructionRecord& record);

// Binds the handler of a message, stage, sound, system or extras command. False for the opcodes
// the interpreter carries out itself and for those that have no action.
bool BindCommandHandler(uint8_t opcode, CommandHandler handler);

// Carries out the fetched record. A command whose handler is not bound yet is reported as not
// built, and the script goes on after it.
int DispatchInstruction(InstructionRecord& record);
