// The FIELDS text of `zlk make-config` is written by hand: any text builds a record or says which
// line it cannot take.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/config/config_writer.h"
#include "core/config/game_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FieldsTextError error;
  auto record =
      ConfigFromFieldsText(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (record && record->size() != kConfigRecordSize) __builtin_trap();
  if (!record && error.line == 0 && error.message.empty()) __builtin_trap();
  return 0;
}
