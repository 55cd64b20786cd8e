#pragma once

#include <array>
#include <functional>

struct ManpuSlot;

// The four points DrawModiGraph gets for a symbol's frame, in its order, and the graph mapped on
// them: the frame's own, or the next frame when the symbol shows its back and has one.
struct ManpuQuad {
  struct Point {
    int x = 0;
    int y = 0;
  };
  std::array<Point, 4> corners;
  int graph = -1;
};

// The current frame of a slot (1..frame count) as a quad turned in the picture plane, about the
// vertical axis and about the horizontal axis, projected from its depth (a depth of 0 or less
// projects flat) around the anchor, at the screen origin.
ManpuQuad ManpuFrameQuad(const ManpuSlot& slot);

// The symbols of one layer (0 behind the standing characters, 1 in front): each slot's
// sub-sprites, then its current frame. They do not follow the stage shake; the draw alpha is left
// as the last symbol set it.
void DrawManpus(int layer);

// Test hook: when set, it runs in place of DrawManpus.
inline std::function<void(int layer)> gDrawManpusTestHook;
