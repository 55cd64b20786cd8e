#pragma once

#include <cstdint>
#include <string_view>

// Compiles one command line (first character "@" or "*") into the open record of the compiler:
// the opcode and operands of the first keyword the line begins with. An IF with a command or an
// assignment on the same line closes its record and opens a second one for that line.
void CompileCommand(std::string_view line);

// A transition number as one byte: up to 128 its low 8 bits, above it hundreds of milliseconds
// from 128 on (t / 100 + 127, at most 255).
uint8_t TransitionByte(int32_t transition);
