#pragma once

#include <cstdint>
#include <string>

#include "core/archive/archive_file.h"

// A new ARGB soft image of the archive-codec picture at `offset` of the archive, or -1 (reported
// with the archive's name and the offset) when the picture is damaged or cannot be read.
int DecodeArchiveImage(ArchiveFile& archive, const std::string& archive_name, uint64_t offset);

// A new ARGB soft image of the picture at `path`, read through the file-operation table (and so
// from a folder archive when the path runs through one); -1 when it cannot be loaded.
int LoadPngSoftImage(const std::string& path);
