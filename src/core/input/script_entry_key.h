#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The key of scrambled ("ZTE0") script archives, shared by the engine and the archive packer:
// byte p >= 16 of an entry is stored as plain - key[p mod 20] (mod 256); the header stays plain.
inline constexpr std::string_view ScriptEntryKey = "q7w3m9x2k5t8r1z4n6p0";
inline constexpr size_t kScriptEntryPlainHeader = 16;

// Turns a stored entry of a scrambled archive back into the compiled script, in place.
void UnscrambleScriptEntry(std::span<uint8_t> entry);
