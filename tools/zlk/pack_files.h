#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "table_archive_writer.h"

// Shared by the pack commands: inputs named on the command line and the archive they make.

// Each file's bytes under its base name without extension, as engine text. nullopt (reported)
// when a file cannot be read or its name has no Shift-JIS form.
std::optional<std::vector<TableArchiveEntry>> ReadPackInputs(std::span<char* const> paths);

// Writes the archive; 0, or 1 (reported) when it cannot be written.
int WritePackOutput(const char* path, const std::vector<uint8_t>& bytes);
