#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Member contents for archive fixtures: noise that does not compress, and text that does.
std::string RandomBytes(size_t size, uint32_t seed);
std::string RepetitiveText(size_t size);
