#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Readers of the sections of "_view" into gViewPage. Each takes the slot's lines and the index of
// the line after the section line, and returns the index after the section's closing "}"; a
// section without "}" throws ViewDataError.
size_t ReadViewCommonKeys(const std::vector<std::string>& lines, size_t first);
size_t ReadViewHeader(const std::vector<std::string>& lines, size_t first);
