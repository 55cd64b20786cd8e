#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Readers of the sections of "_view" into gViewPage. Each takes the slot's lines and the index of
// the line after the section line, and returns the index after the section's closing "}"; a
// section without "}" throws ViewDataError.
size_t ReadViewCommonKeys(const std::vector<std::string>& lines, size_t first);
size_t ReadViewHeader(const std::vector<std::string>& lines, size_t first);

// Reports a data fault of "_view" that is dropped: a UTF-8 description and the file's own text.
void ReportViewFault(const std::string& utf8, const std::string& text);
