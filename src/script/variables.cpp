/*
 * Maps a flat variable number onto one of nine stores, each a range of numbers starting at its
 * kVar…First. ResolveVariable turns a number into a store and an element; ReadVariable and
 * WriteVariable then act on that store. Numbers past the stores mean constants, the no-variable
 * marker or random draws, depending on the getter; anything else is reported out of range. The
 * flag helpers set, clear and test single bits of the flag arrays, refusing bits outside them.
 */
#include "script/variables.h"

#include <span>
#include <string>

#include "common/bit_array.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "platform/date_time.h"

namespace {

struct StoreRange {
  VariableStore store;
  int32_t first;
  int32_t count;
};

// Element counts per store; ResolveVariable tries the ranges in this order and takes the first
// that holds the number.
constexpr StoreRange kStoreRanges[] = {
    {VariableStore::kV, kVarVFirst, 10000}, {VariableStore::kB, kVarBFirst, 30000},
    {VariableStore::kF, kVarFFirst, 10000}, {VariableStore::kE, kVarEFirst, 1000},
    {VariableStore::kD, kVarDFirst, 1000},  {VariableStore::kR, kVarRFirst, 1000},
    {VariableStore::kS, kVarSFirst, 1000},  {VariableStore::kL, kVarLFirst, 1000},
    {VariableStore::kG, kVarGFirst, 100},
};

// L is held as rows of 100 16-bit cells: element 250 is row 2, cell 50.
int16_t& LElement(int32_t k) {
  return gVarL[static_cast<size_t>(k / 100)][static_cast<size_t>(k % 100)];
}

int32_t ReadVariable(VariableRef ref) {
  auto k = static_cast<size_t>(ref.element);
  switch (ref.store) {
    case VariableStore::kV:
      return gVarV[k];
    case VariableStore::kB:
      return gVarB[k];
    case VariableStore::kF:
      return GetBit(gGameFlags, k);
    case VariableStore::kE:
      return GetBit(gGlobalFlags, k);
    case VariableStore::kD:
      return gVarD[k];
    case VariableStore::kR:
      return gVarR[k];
    case VariableStore::kS:
      return gSystemVariables[k];
    case VariableStore::kL:
      return LElement(ref.element);
    case VariableStore::kG:
      return gSettings[k];
  }
  return 0;
}

void WriteVariable(VariableRef ref, int32_t value) {
  auto k = static_cast<size_t>(ref.element);
  // V and L keep only the low 16 bits and read them back signed: writing 70000 stores 4464, and
  // writing 40000 reads back as -25536.
  auto low16 = static_cast<int16_t>(static_cast<uint16_t>(value));
  switch (ref.store) {
    case VariableStore::kV:
      gVarV[k] = low16;
      break;
    case VariableStore::kB:
      // B keeps the low 8 bits: writing 300 stores 44.
      gVarB[k] = static_cast<uint8_t>(value);
      break;
    case VariableStore::kF:
      SetBit(gGameFlags, k, value != 0);
      break;
    case VariableStore::kE:
      // An E flag can only be set through a variable write; writing 0 leaves the bit as it was.
      if (value != 0) SetBit(gGlobalFlags, k, true);
      break;
    case VariableStore::kD:
      gVarD[k] = value;
      break;
    case VariableStore::kR:
      gVarR[k] = value;
      break;
    case VariableStore::kS:
      gSystemVariables[k] = value;
      break;
    case VariableStore::kL:
      LElement(ref.element) = low16;
      break;
    case VariableStore::kG:
      gSettings[k] = value;
      break;
  }
}

// Bit operations on one flag array, refusing numbers outside it.
void ChangeFlag(std::span<uint8_t> bits, int32_t bit, bool value) {
  // A negative bit, or a false return from SetBit, is reported as out of range and changes
  // nothing.
  if (bit < 0 || !SetBit(bits, static_cast<size_t>(bit), value)) ReportVariableOutOfRange();
}

int TestFlag(std::span<const uint8_t> bits, int32_t bit) {
  // An array of n bytes holds bits 0..8n-1: with 4 bytes, bit 32 is refused and reads as 0.
  if (bit < 0 || static_cast<size_t>(bit) / 8 >= bits.size()) {
    ReportVariableOutOfRange();
    return 0;
  }
  return GetBit(bits, static_cast<size_t>(bit));
}

}  // namespace

void ReportVariableOutOfRange() {
  static const std::string text = Sjis("変数範囲外エラー");
  ReportScriptError(1, text, "a variable number past its store; 0 is read, nothing is written");
}

std::optional<VariableRef> ResolveVariable(int32_t n) {
  for (const StoreRange& range : kStoreRanges) {
    // A number belongs to a store when first <= n < first + count; its element is the offset from
    // first.
    if (n >= range.first && n - range.first < range.count) {
      return VariableRef{range.store, n - range.first};
    }
  }
  return std::nullopt;
}

int32_t GetOperandValue(uint16_t n) {
  if (auto ref = ResolveVariable(n)) return ReadVariable(*ref);
  // A store number resolves first; after that, kConstantFirst + c stands for the constant c, up to
  // kConstantLast.
  if (n >= kConstantFirst && n <= kConstantLast) return n - kConstantFirst;
  // The no-variable marker reads as -1, without a report.
  if (n == kNoVariable) return -1;
  ReportVariableOutOfRange();
  return 0;
}

int32_t GetVariableValue(uint16_t n) {
  if (auto ref = ResolveVariable(n)) return ReadVariable(*ref);
  // A random bound of 0 (the number 55100) has no value: it is refused like a number beyond.
  if (n > kConstantFirst && n <= kRandomLast) return NextRandom() % (n - kConstantFirst);
  ReportVariableOutOfRange();
  return 0;
}

// Returns 0 when written, and 1 when refused and reported.
int SetVariable(int32_t n, int32_t value) {
  auto ref = ResolveVariable(n);
  if (!ref) {
    ReportVariableOutOfRange();
    return 1;
  }
  WriteVariable(*ref, value);
  return 0;
}

void SetGlobalFlag(int32_t bit) {
  ChangeFlag(gGlobalFlags, bit, true);
}
void ClearGlobalFlag(int32_t bit) {
  ChangeFlag(gGlobalFlags, bit, false);
}
int TestGlobalFlag(int32_t bit) {
  return TestFlag(gGlobalFlags, bit);
}
void SetGameFlag(int32_t bit) {
  ChangeFlag(gGameFlags, bit, true);
}
void ClearGameFlag(int32_t bit) {
  ChangeFlag(gGameFlags, bit, false);
}
void SetSeenFlag(int32_t bit) {
  ChangeFlag(gSeenFlags, bit, true);
}
void ClearSeenFlag(int32_t bit) {
  ChangeFlag(gSeenFlags, bit, false);
}
int TestSeenFlag(int32_t bit) {
  return TestFlag(gSeenFlags, bit);
}
void SetReadFlag(int32_t bit) {
  ChangeFlag(gReadFlags, bit, true);
}
void ClearReadFlag(int32_t bit) {
  ChangeFlag(gReadFlags, bit, false);
}
int TestReadFlag(int32_t bit) {
  return TestFlag(gReadFlags, bit);
}
