#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Emotion-symbol command lines compiled into a slot's byte program. Opcodes, operand widths and
// kinds are the program layout the ticks read; a program holds at most 1000 bytes with its end
// byte, and a command that would not fit is left out with the rest of the section.

// Operand kinds, added to the opcode of commands that record one.
inline constexpr int kManpuAbsolute = 0;
inline constexpr int kManpuRelative = 1;
inline constexpr int kManpuTableOrRegister = 2;

// Sub-sprite values: leave the field, the next value of table t (+ t), register r (+ r).
inline constexpr int16_t kManpuKeepValue = 32000;
inline constexpr int16_t kManpuTableValue = 31000;
inline constexpr int16_t kManpuRegisterValue = 31010;

// A new program for the slot: empty, no loop open, nothing reported yet.
void BeginManpuProgram(int slot);
// The definition line being compiled, quoted by the reports, which name it as string `index` of
// definition file `file`.
void SetManpuLine(std::string_view line, std::string_view file, size_t index);
// Appends one command ("P12", "X+4", "?3>2", "#2,1,10,,128", ...); an empty text compiles
// nothing. An unknown letter is reported and compiles to an end byte.
void CompileManpuCommand(std::string_view text, int slot);
// Appends the operand of text (its first character is the command letter or register digit) in
// width bytes, default_value when empty, and returns its kind. A table or register operand is one
// byte; an unreadable one is reported and stored as 0.
int CompileManpuOperand(std::string_view text, int width, int32_t default_value, int slot);
// Appends the end byte and puts the program back to its start.
void EndManpuProgram(int slot);

// "漫符エラー:" followed by the current line.
void ReportManpuError();
// A whole decimal number (or "$" hexadecimal) with an optional sign; anything else is reported
// and reads as 0.
int32_t ReadManpuNumber(std::string_view text);
