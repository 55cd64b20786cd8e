#pragma once

#include <cstdint>

class InstructionRecord;

// The handlers of the records the interpreter carries out itself.

int HandleLine(InstructionRecord& record);        // "#" and comment lines
int HandleAssignment(InstructionRecord& record);  // "!" lines
int HandleNoAction(InstructionRecord& record);    // labels, unknown command words and the rest
int HandleBlockOpen(InstructionRecord& record);
int HandleBlockClose(InstructionRecord& record);
int HandleCondition(InstructionRecord& record);  // IF and LOOP
int HandleElse(InstructionRecord& record);
int HandleChoiceExit(InstructionRecord& record);  // "<" reached from a body, and BREAK
int HandleGo(InstructionRecord& record);

int HandleJump(InstructionRecord& record);  // JMP and CHAIN
int HandleCall(InstructionRecord& record);
int HandleEnd(InstructionRecord& record);  // END and RETURN
int HandleCall2(InstructionRecord& record);

int HandleChoiceBlock(InstructionRecord& record);  // SELECT, CLICKMAP, SWITCH, CJMP
bool OpensChoiceBlock(uint8_t opcode);
// A choice block that a false IF or LOOP passes over: the step goes on after its closing "}".
int SkipChoiceBlock(InstructionRecord& record);
