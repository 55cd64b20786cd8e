#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/archive/table_archive_writer.h"

// Shared by the pack commands: inputs named on the command line and the archive they make.

// The entry name of an input: its base name without extension, as engine text. nullopt (reported)
// when it has no Shift-JIS form.
std::optional<std::string> PackEntryName(const char* path);

// Each file's bytes under its base name without extension, as engine text. nullopt (reported)
// when a file cannot be read or its name has no Shift-JIS form.
std::optional<std::vector<TableArchiveEntry>> ReadPackInputs(std::span<char* const> paths);

// False (reported, naming both files) when two entries share a name: the engine looks names up
// without regard to case and would only ever find the first.
bool EntryNamesAreUnique(const std::vector<TableArchiveEntry>& entries,
                         std::span<char* const> paths);

// Builds the archive and writes it; 0, or 1 (reported) when it is too large for its format or
// cannot be written.
int WritePackOutput(const char* path, const std::function<std::vector<uint8_t>()>& build);
