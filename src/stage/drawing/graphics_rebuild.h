#pragma once

#include <functional>

// Graphs are lost with the drawing device; soft images survive in memory. The rebuild deletes
// every graph and makes them again from the kept soft images or by reloading the layers by name.

// Full 0 makes the fixed graphs again and empties the layer caches (for callers that restore the
// layers themselves); full 1 also rebuilds the screen in front and reloads the scene's layers.
void RebuildGraphics(int full);

// Given to the library, which calls it after it has rebuilt its device: RebuildGraphics (1).
void RestoreGraphicsCallback();

// Test hook: when set, it runs in place of RebuildGraphics.
inline std::function<void(int full)> gRebuildGraphicsTestHook;
