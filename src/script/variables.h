#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The script variable stores. A `VariableIndex` (16 bits) names an element of one of them:
//   0..9999 V, 10000..39999 B, 40000..49999 F, 50000..50999 E, 51000..51999 D, 52000..52999 R,
//   53000..53999 S, 54000..54999 L, 55000..55099 G.
// Above those, command operands read 55100..65099 as the constant n - 55100 and 0xFFFF as -1;
// expressions read 55101..56999 as a random number 0 .. n - 55101.

inline constexpr uint16_t kVarVFirst = 0;
inline constexpr uint16_t kVarBFirst = 10000;
inline constexpr uint16_t kVarFFirst = 40000;
inline constexpr uint16_t kVarEFirst = 50000;
inline constexpr uint16_t kVarDFirst = 51000;
inline constexpr uint16_t kVarRFirst = 52000;
inline constexpr uint16_t kVarSFirst = 53000;
inline constexpr uint16_t kVarLFirst = 54000;
inline constexpr uint16_t kVarGFirst = 55000;
inline constexpr uint16_t kConstantFirst = 55100;
inline constexpr uint16_t kConstantLast = 65099;
inline constexpr uint16_t kRandomLast = 56999;
inline constexpr uint16_t kNoVariable = 0xFFFF;

inline constexpr int kReadFlagCount = 524288;
inline constexpr int kSeenFlagCount = 16384;
inline constexpr int kGlobalFlagCount = 1000;

inline std::array<int16_t, 10000> gVarV{};
inline std::array<uint8_t, 30000> gVarB{};
inline std::array<uint8_t, 10000 / 8> gGameFlags{};               // F
inline std::array<uint8_t, kGlobalFlagCount / 8> gGlobalFlags{};  // E, persistent
inline std::array<int32_t, 1000> gVarD{};
inline std::array<int32_t, 1000> gVarR{};
inline std::array<int32_t, 1000> gSystemVariables{};      // S
inline std::array<std::array<int16_t, 100>, 10> gVarL{};  // L k is row k / 100, column k % 100
inline std::array<int32_t, 100> gSettings{};              // G
inline std::array<uint8_t, kReadFlagCount / 8> gReadFlags{};
inline std::array<uint8_t, kSeenFlagCount / 8> gSeenFlags{};

enum class VariableStore { kV, kB, kF, kE, kD, kR, kS, kL, kG };

struct VariableRef {
  VariableStore store;
  int32_t element;
};

// The store and element that `n` names, or nothing when n is no variable (negative, constant,
// random or beyond).
std::optional<VariableRef> ResolveVariable(int32_t n);

// A command operand: variables, constants 55100..65099 and 0xFFFF (-1). Anything else reads as 0
// and is reported.
int32_t GetOperandValue(uint16_t n);

// A variable inside an expression or a choice preset: variables and the random numbers. Anything
// else reads as 0 and is reported.
int32_t GetVariableValue(uint16_t n);

// Writes a variable the way its store keeps values (V and L the low 16 bits, B the low 8, F set or
// cleared, E only set). Returns 0, or 1 with a report when n names no variable.
int SetVariable(int32_t n, int32_t value);

// The out-of-range report every store access shares.
void ReportVariableOutOfRange();

// Flag operations; a bit number outside the array is reported and ignored (a test reads 0).
void SetGlobalFlag(int32_t bit);
void ClearGlobalFlag(int32_t bit);
int TestGlobalFlag(int32_t bit);
void SetGameFlag(int32_t bit);
void ClearGameFlag(int32_t bit);
void SetSeenFlag(int32_t bit);
void ClearSeenFlag(int32_t bit);
int TestSeenFlag(int32_t bit);
void SetReadFlag(int32_t bit);
void ClearReadFlag(int32_t bit);
int TestReadFlag(int32_t bit);
