/*
 * Evaluates a compiled expression straight from a slot's code. ReadToken turns bytes into tokens,
 * and an Evaluation folds each one in as it comes, with no precedence. Operands build the left
 * side until a comparison switches to the right side, and AND or OR close a clause. In assignment
 * mode the first variable names the target and '=' stores the right side there.
 */
#include "script/expression.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "common/byte_reader.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "script/script_slots.h"
#include "script/variables.h"

namespace {

constexpr int kMaxTokens = 256;
// The code '=' gets in assignment mode; it makes the evaluation store instead of compare.
constexpr int kAssignCode = 7;

enum Operator { kNone, kAdd, kSubtract, kMultiply, kDivide, kBitAnd, kBitOr, kRemainder };

enum class TokenKind { kVariable, kValue, kOperator, kComparison, kAnd, kOr, kOpen, kClose, kEnd };

struct Token {
  TokenKind kind;
  int32_t value = 0;  // the index, constant, operator or comparison code
};

void ReportMalformed() {
  static const std::string text = Sjis("式がおかしい");
  ReportScriptError(1, text, "a malformed expression; it counts as 0 (false)");
}

void ReportDivision() {
  static const std::string text = Sjis("除算エラー");
  ReportScriptError(1, text, "a division by 0");
}

template <typename T>
std::optional<Token> ValueToken(std::optional<T> value) {
  if (!value) return std::nullopt;
  return Token{TokenKind::kValue, *value};
}

std::optional<Token> ReadToken(ByteReader& reader, int mode) {
  auto first = reader.U8();
  if (!first) return std::nullopt;
  uint8_t byte = *first;
  if (byte <= kTokenVariableLast) {
    auto low = reader.U8();
    if (!low) return std::nullopt;
    return Token{TokenKind::kVariable, byte << 8 | *low};
  }
  if (byte >= kTokenAdd && byte <= kTokenRemainder) {
    return Token{TokenKind::kOperator, byte - kTokenAdd + kAdd};
  }
  if (byte == kTokenEqual) {
    // '=' is equality (code 1) in a condition but the assignment code in an assignment.
    return Token{TokenKind::kComparison, mode == kAssignmentMode ? kAssignCode : 1};
  }
  if (byte >= kTokenNotEqual && byte <= kTokenLessEqual) {
    return Token{TokenKind::kComparison, byte - kTokenEqual + 1};
  }
  switch (byte) {
    case kTokenU8:
      return ValueToken(reader.U8());
    case kTokenI16:
      return ValueToken(reader.I16());
    case kTokenI32:
      return ValueToken(reader.I32());
    case kTokenAnd:
      return Token{TokenKind::kAnd};
    case kTokenOr:
      return Token{TokenKind::kOr};
    case kTokenOpenIndex:
      return Token{TokenKind::kOpen};
    case kTokenCloseIndex:
      return Token{TokenKind::kClose};
    // Only 0xFF, the end token, reaches the default, because every other byte value is matched
    // above.
    default:
      return Token{TokenKind::kEnd};
  }
}

// 32-bit two's-complement arithmetic: INT_MIN / -1 wraps to INT_MIN; by zero is 0, reported.
int32_t Apply(int op, int32_t a, int32_t b) {
  auto ua = static_cast<uint32_t>(a);
  auto ub = static_cast<uint32_t>(b);
  switch (op) {
    case kAdd:
      return static_cast<int32_t>(ua + ub);
    case kSubtract:
      return static_cast<int32_t>(ua - ub);
    case kMultiply:
      return static_cast<int32_t>(ua * ub);
    case kBitAnd:
      return a & b;
    case kBitOr:
      return a | b;
    case kDivide:
    case kRemainder:
      if (b == 0) {
        ReportDivision();
        return 0;
      }
      // Negating in unsigned wraps INT_MIN / -1 and leaves INT_MIN % -1 at 0, without overflow.
      if (b == -1) return op == kRemainder ? 0 : static_cast<int32_t>(0u - ua);
      // C++ division truncates toward zero: -7 / 2 gives -3, and -7 % 2 gives -1.
      return op == kRemainder ? a % b : a / b;
  }
  return a;
}

// Fold state of one expression. `left` and `right` are the sides of the current clause, `op` is
// the operator for the next operand, and `comparison` is 0 while still on the left side.
struct Evaluation {
  int mode = kConditionMode;
  int32_t left = 0;
  int32_t right = 0;
  int op = kNone;
  int comparison = 0;
  int sticky = 0;                 // 1 decided true, 2 decided false
  std::optional<int32_t> target;  // the assignment target as named, before index arithmetic

  void Combine(int32_t value) {
    // Example: v + 2 * 3 with v at 1 folds to (1 + 2) * 3 = 9, not 7.
    int32_t& side = comparison == 0 ? left : right;
    side = Apply(op, side, value);
  }

  void EndClause(bool is_or) {
    // An OR clause that holds fixes the result true, and an AND clause that fails fixes it false.
    // A later clause end can overwrite that, and the sides reset for the next clause.
    bool holds = CompareValues(left, right, comparison) != 0;
    if (is_or && holds) sticky = 1;
    if (!is_or && !holds) sticky = 2;
    left = right = 0;
    comparison = 0;
    op = kNone;
  }

  // Index arithmetic may move the target, but never out of its store.
  void Assign() const {
    // Without a named target the check is skipped, and `left` is used as the index as it stands.
    if (target) {
      auto from = ResolveVariable(*target);
      auto to = ResolveVariable(left);
      if (!from || !to || from->store != to->store) {
        ReportVariableOutOfRange();
        return;
      }
    }
    SetVariable(left, right);
  }

  // Returns false at the end token.
  bool Take(const Token& token) {
    switch (token.kind) {
      case TokenKind::kVariable:
        // The first variable, met while left still holds -1, becomes the target. Later variables
        // are read for their values, so a[b] adds b's value to a's index.
        if (mode == kAssignmentMode && left == -1) {
          left = token.value;
          target = token.value;
        } else {
          Combine(GetVariableValue(static_cast<uint16_t>(token.value)));
        }
        return true;
      case TokenKind::kValue:
        Combine(token.value);
        return true;
      case TokenKind::kOperator:
        op = token.value;
        return true;
      case TokenKind::kComparison:
        comparison = token.value;
        op = kNone;
        return true;
      case TokenKind::kAnd:
        EndClause(false);
        return true;
      case TokenKind::kOr:
        EndClause(true);
        return true;
      case TokenKind::kOpen:
      // Brackets only reset the operator, so a[3] adds 3 to a's index through the kAdd default.
      case TokenKind::kClose:
        op = kNone;
        return true;
      case TokenKind::kEnd:
        return false;
    }
    return false;
  }
};

}  // namespace

int EvaluateExpression(int mode, int slot) {
  if (slot < 0 || slot >= kScriptSlotCount) {
    ReportMalformed();
    return 0;
  }
  const ScriptSlot& script = gScriptSlots[static_cast<size_t>(slot)];
  auto size = static_cast<size_t>(std::clamp(script.code_size, 0, kScriptCodeCapacity));
  // A negative pc starts reading at the end, so the first read fails and the expression is
  // reported as malformed.
  auto start = gWorkingPc < 0 ? size : static_cast<size_t>(gWorkingPc);
  ByteReader reader(std::span(script.code.data(), size), start);

  Evaluation eval;
  eval.mode = mode;
  eval.left = mode == kAssignmentMode ? -1 : 0;
  bool malformed = false;
  // At most kMaxTokens tokens are read. Reaching that count ends the expression as an end token
  // would, with no report.
  for (int i = 0; i < kMaxTokens; ++i) {
    // A missing operator means add, so the first operand after a comparison, clause end or bracket
    // is added to what that side holds.
    if (eval.op == kNone) eval.op = kAdd;
    auto token = ReadToken(reader, mode);
    if (!token) {
      malformed = true;
      break;
    }
    if (!eval.Take(*token)) break;
  }
  gWorkingPc = static_cast<int32_t>(reader.Position());
  if (malformed) {
    ReportMalformed();
    return 0;
  }
  if (eval.comparison == kAssignCode) {
    eval.Assign();
    return 0;
  }
  // A result fixed by AND or OR wins over the last clause: for a && b with a false, b is still
  // read but the answer is 0.
  if (eval.sticky != 0) return eval.sticky == 1 ? 1 : 0;
  return CompareValues(eval.left, eval.right, eval.comparison);
}

int CompareValues(int32_t left, int32_t right, int code) {
  switch (code) {
    case 0:
      ReportMalformed();
      return 0;
    case 1:
    case kAssignCode:
      return left == right;
    case 2:
      return left != right;
    case 3:
      return left > right;
    case 4:
      return left >= right;
    case 5:
      return left < right;
    case 6:
      return left <= right;
    default:
      return 0;
  }
}
