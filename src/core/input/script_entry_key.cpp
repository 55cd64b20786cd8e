/*
 * Adds the repeating key back onto each byte past the plain header, in place.
 */
#include "core/input/script_entry_key.h"

void UnscrambleScriptEntry(std::span<uint8_t> entry) {
  for (size_t p = kScriptEntryPlainHeader; p < entry.size(); ++p) {
    entry[p] = static_cast<uint8_t>(entry[p] + ScriptEntryKey[p % ScriptEntryKey.size()]);
  }
}
