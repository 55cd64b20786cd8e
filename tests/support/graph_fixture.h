#pragma once

#include <cstdint>
#include <functional>

// A graph whose pixel (x, y) is colour(x, y) (0xAARRGGBB), for tests and benchmarks of drawing.
int MakeGraphOfPixels(int width, int height, const std::function<uint32_t(int, int)>& colour);
