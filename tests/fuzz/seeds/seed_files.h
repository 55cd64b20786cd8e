#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(std::string_view text);

// Writes OUT/<target>/seed0, seed1, ...; a seed that cannot be written ends the program.
void WriteSeeds(const std::filesystem::path& out, const char* target,
                const std::vector<Bytes>& seeds);
