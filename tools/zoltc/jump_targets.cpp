/*
 * Walks the compiled code the compiler holds, record by record, and collects the scripts that jump
 * and call records name through a string-table index.
 */
#include "jump_targets.h"

#include <cstddef>
#include <cstdint>

#include "common/sjis.h"
#include "script/compiled_script.h"
#include "script/compiler/compiler_state.h"
#include "script/opcodes.h"

namespace {

// Where the target's string index lies in a record's body, or 0 for other opcodes.
size_t TargetOperand(uint8_t opcode) {
  switch (opcode) {
    case kOpJump:
      return 2;  // after the keep-screen flag
    case kOpCall:
    case kOpCall2:
      return 1;
    default:
      return 0;
  }
}

int16_t I16At(const uint8_t* bytes) {
  return static_cast<int16_t>(bytes[0] | bytes[1] << 8);
}

}  // namespace

std::vector<JumpTarget> CompiledJumpTargets() {
  const CompilerState& state = gCompilerState;
  const uint8_t* code = state.code.data();
  auto length = static_cast<size_t>(state.code_length);
  std::vector<JumpTarget> targets;
  // A record is a header whose third byte gives the body size. The walk stops at a zero size or a
  // body running past the code, since neither can be stepped over.
  for (size_t at = 0; at + kInstructionHeaderSize < length;) {
    size_t body = at + kInstructionHeaderSize;
    size_t size = code[at + 2];
    if (size == 0 || body + size > length) break;
    size_t operand = TargetOperand(code[body]);
    // operand + 2 <= size keeps the 16-bit index inside the body.
    if (operand != 0 && operand + 2 <= size) {
      int16_t index = I16At(code + body + operand);
      if (index >= 0 && static_cast<size_t>(index) < state.strings.size()) {
        const std::string& text = state.strings[static_cast<size_t>(index)];
        // Only the text before the colon names a script: "SCENE2:TOP" gives "SCENE2", while ":TOP"
        // gives an empty name and is skipped.
        std::string script = text.substr(0, FindAsciiByte(text, ':'));
        if (!script.empty()) {
          targets.push_back(
              {I16At(code + at), std::string(kOpcodeTable[code[body]].name), ToUpperAscii(script)});
        }
      }
    }
    at = body + size;
  }
  return targets;
}
