#pragma once

#include <cstdint>
#include <string_view>

// Compiles an infix condition or assignment text («V10>=3&F20=1») into expression tokens at the end
// of the compiler's code, followed by the end token. The walk stops at the end of the text or at
// the first "@", "!" or ")". Returns the 1-based position in the upper-cased text, comments cut,
// at which it stopped.
int32_t CompileExpression(std::string_view text);
// CompileExpression for a condition (IF, LOOP, an option's): a "!=" and a clause without a
// comparison, which the evaluator reads as false, are reported.
int32_t CompileCondition(std::string_view text);

// A command operand's variable: a letter and a number (B, D, E, F, G, L, R, S, V), or a bare
// number n for the constant 55100 + n. -1 (no variable) for the empty text or another letter; a
// number outside the store's range is reported and gives -1 too.
int32_t ParseVariableRef(std::string_view text);

// Compiles the text into script slot 3 and evaluates it as a condition; the working pc is kept.
// Must not run during a compilation (it reuses the compiler's code).
bool EvaluateExpressionText(std::string_view text);
