// Compiled scripts come from files: any bytes must parse or be refused, and whatever loads must
// survive the line seek and expression evaluation at every offset of its code.
#include <cstddef>
#include <cstdint>
#include <span>

#include "script/compiled_script.h"
#include "script/expression.h"
#include "script/script_slots.h"

namespace {

// Each offset's evaluation may read on to the end of the code, so a run costs the square of the
// input: larger inputs would slow every run without reaching anything new.
constexpr size_t kMaxInput = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  auto script = ParseCompiledScript(std::span(data, size));
  if (!script) return 0;
  StoreCompiledScript(gScriptSlots[0], *script);
  SeekScriptToLine(size > 0 ? static_cast<int8_t>(data[0]) : 0);
  for (int32_t pc = 0; pc < gScriptSlots[0].code_size; ++pc) {
    gWorkingPc = pc;
    EvaluateExpression(kAssignmentMode, 0);
    gWorkingPc = pc;
    EvaluateExpression(kConditionMode, 0);
  }
  return 0;
}
