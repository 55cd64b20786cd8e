#pragma once

#include <array>
#include <string>

// The emotion symbols attached to standing positions 0..4, by the section name they were found
// under; empty when a position has none. Saved games keep them to attach them again.
inline std::array<std::string, 5> gManpuNames;
