#pragma once

#include <cstdint>
#include <string_view>

// Definition files give positions, sizes and per-tick rates of what the screen shows. Beyond what
// any screen can show such a value means nothing more, so readers hold each one where they read
// it; held values leave room for the sums and small products the screens make of them.

// The widest screen the configuration record can give (its sizes are 16-bit).
inline constexpr int32_t kScreenExtent = 32767;
// Glyphs are drawn in buffers that grow with the square of their size; a glyph this tall
// already fills a large screen.
inline constexpr int32_t kLargestTextSize = 1024;

// A position, size or rate held to ±kScreenExtent units of `unit` (100 for hundredths of a
// pixel); also for a running value made of such rates.
int32_t HoldToScreen(int64_t value, int32_t unit = 1);
// A text size held to ±kLargestTextSize (0 and negative sizes keep their meaning).
int32_t HoldTextSize(int64_t size);
// The number of field n (GetParamNumber) as a position, size or rate.
int32_t GetParamOnScreen(std::string_view text, int n);
