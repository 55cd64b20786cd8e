#pragma once

#include <functional>

struct ManpuFrame;

// Frees the entry's graph and soft image (both -1 after).
void FreeManpuFrame(ManpuFrame& frame);

// Frees every frame picture of the slot and puts its drawing state back to the start values;
// state, frame count, anchor, tables, sounds and chain stay.
void ResetManpuSlot(int slot);

// Removes the symbol of slot 0..4 and starts its chain on the same position; slot < 0 removes
// every symbol and starts no chain. Any removal releases the script hold and stops the symbol
// shake.
void RemoveManpu(int slot);

// The frame graphs of a running or halted slot made again from their soft images; every such
// slot for slot < 0.
void BuildManpuGraphs(int slot);

// Whether slot is a standing position 0..4; any other is reported.
bool CheckManpuSlot(int slot);

// Test hook: when set, it runs in place of BuildManpuGraphs.
inline std::function<void(int slot)> gBuildManpuGraphsTestHook;
