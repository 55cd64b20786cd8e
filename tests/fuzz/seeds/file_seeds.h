#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Seeds of the targets that read the player's files and the title's own files, made by the
// engine's writers (registry, system data, slot files, font atlas) and by the picture libraries
// the engine reads with. `work` is a scratch folder.

using SeedBytes = std::vector<uint8_t>;

// Each target's name and seeds.
std::vector<std::pair<std::string, std::vector<SeedBytes>>> FileReaderSeeds(
    const std::filesystem::path& work);

// Picture files of every kind the image reader takes: JPEG (baseline, progressive, grey), BMP
// (1, 4, 8, 16, 24 and 32 bits, bottom-up and top-down) and PNG (palette with transparency, grey
// with alpha at 16 bits).
std::vector<SeedBytes> PictureFileSeeds();
