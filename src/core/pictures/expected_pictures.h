#pragma once

#include <string_view>

// Pictures the title is expected to hold. One that is missing is reported as "GRA:NAME がない"
// (kind 1), the same on every screen, so that an author hears of a misnamed picture wherever it
// was asked for; play goes on without it.

void ReportMissingPicture(std::string_view name);
// LoadGraphic, reporting a picture that no archive holds; an empty name asks for none (-1,
// unreported).
int LoadExpectedGraphic(std::string_view name);
