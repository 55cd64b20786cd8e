// A scripted-input file is written by hand: any text gives events in frame order or the line it
// cannot take.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scripted_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto events =
      ParseScriptedInput(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (events && !std::ranges::is_sorted(*events, {}, &ScriptedEvent::frame)) __builtin_trap();
  if (!events && error.empty()) __builtin_trap();
  return 0;
}
