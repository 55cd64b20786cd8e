#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Compiles one command line (first character "@" or "*") into the open record of the compiler:
// the opcode and operands of the first keyword the line begins with. An IF with a command or an
// assignment on the same line closes its record and opens a second one for that line.
void CompileCommand(std::string_view line);

// A transition number as one byte: up to 128 its low 8 bits, above it hundreds of milliseconds
// from 128 on (t / 100 + 127, at most 255).
uint8_t TransitionByte(int32_t transition);

// Cuts a source line at its first "//" that stands at `from` or later. In a WEB command line the
// "//" right after "http:" or "https:" belongs to the address and is kept.
void CutLineComment(std::string& line, size_t from);
