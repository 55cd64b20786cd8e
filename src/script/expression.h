#pragma once

#include <cstddef>
#include <cstdint>

// Expression tokens as they stand in the code. 0x00..0xEA start a variable token: the
// `VariableIndex` big-endian in two bytes. The constants carry little-endian values.
inline constexpr uint8_t kTokenVariableLast = 0xEA;
inline constexpr uint8_t kTokenU8 = 0xEB;
inline constexpr uint8_t kTokenI16 = 0xEC;
inline constexpr uint8_t kTokenI32 = 0xED;
inline constexpr uint8_t kTokenAdd = 0xEE;
inline constexpr uint8_t kTokenSubtract = 0xEF;
inline constexpr uint8_t kTokenMultiply = 0xF0;
inline constexpr uint8_t kTokenDivide = 0xF1;
inline constexpr uint8_t kTokenBitAnd = 0xF2;
inline constexpr uint8_t kTokenBitOr = 0xF3;
inline constexpr uint8_t kTokenRemainder = 0xF4;
inline constexpr uint8_t kTokenEqual = 0xF5;  // in an assignment: the assignment sign
inline constexpr uint8_t kTokenNotEqual = 0xF6;
inline constexpr uint8_t kTokenGreater = 0xF7;
inline constexpr uint8_t kTokenGreaterEqual = 0xF8;
inline constexpr uint8_t kTokenLess = 0xF9;
inline constexpr uint8_t kTokenLessEqual = 0xFA;
inline constexpr uint8_t kTokenAnd = 0xFB;
inline constexpr uint8_t kTokenOr = 0xFC;
inline constexpr uint8_t kTokenOpenIndex = 0xFD;
inline constexpr uint8_t kTokenCloseIndex = 0xFE;
inline constexpr uint8_t kTokenEnd = 0xFF;

// Bytes of the token that starts with `first`: a value or variable may hold 0xFF after its first
// byte, so only a first byte ends an expression.
constexpr size_t ExpressionTokenLength(uint8_t first) {
  switch (first) {
    case kTokenU8:
      return 2;
    case kTokenI16:
      return 3;
    case kTokenI32:
      return 5;
    default:
      return first <= kTokenVariableLast ? 2 : 1;
  }
}

inline constexpr int kAssignmentMode = 0;
inline constexpr int kConditionMode = 1;

// Runs the expression at `gWorkingPc` in the code of `slot`, strictly left to right with no
// precedence, and leaves `gWorkingPc` just after its end token. An assignment returns 0; a
// condition returns 1 true or 0 false. Tokens that run past the code are reported; the expression
// then has no effect and is false.
int EvaluateExpression(int mode, int slot);

// Comparison codes: 1 and 7 equal, 2 not equal, 3 greater, 4 greater or equal, 5 less, 6 less or
// equal. Code 0 (no comparison) is reported and false; other codes are false.
int CompareValues(int32_t left, int32_t right, int code);
