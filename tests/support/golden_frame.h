#pragma once

#include <filesystem>
#include <string>

#include "platform/back_buffer.h"

// The reviewed golden PNG tests/golden/<name>.png of the source tree.
std::filesystem::path GoldenPath(const std::string& name);

// Compares a frame with a golden PNG; each channel may differ by at most `tolerance`. Goldens are
// never written unless ZOLT_UPDATE_GOLDENS=1 is set, which rewrites them from the frames (to be
// viewed before they are committed). Empty when the frame matches; otherwise why not (a missing
// golden, another size, the first differing pixel), and the frame is written to
// golden-actual/<golden's file name> below the current folder.
std::string CompareWithGolden(const std::filesystem::path& golden, const PixelView& frame,
                              int tolerance = 0);
