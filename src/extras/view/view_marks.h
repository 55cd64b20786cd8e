#pragma once

#include <string>
#include <string_view>

// The marks a gallery name may carry: "↑", "↓", "→", "←" (a panning picture), "○" (no effect),
// "◎" and "□" (a zoom picture).
enum class ViewMark { kUp, kDown, kRight, kLeft, kCircle, kDoubleCircle, kSquare };

// Whether the name carries the mark (at a character start).
bool HasViewMark(std::string_view name, ViewMark mark);
// The picture name: the first occurrence of each mark removed.
std::string RemoveViewMarks(std::string_view name);
