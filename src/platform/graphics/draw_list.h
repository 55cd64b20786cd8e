#pragma once

// The draw calls of a frame wait in a list and are rasterised when the back buffer is read (a
// present, a shot, a capture). A list that begins by clearing the screen and equals the list last
// rasterised, with every graph it names unchanged, would draw the same picture again: it is
// dropped instead, so that a still page costs no composing.

// Rasterises the draws that wait, unless they would draw the picture the back buffer holds.
void FlushDraws();
// Flushes when a draw that waits uses the graph, before its pixels change or it goes.
void FlushDrawsOf(int graph);
// The back buffer was written outside the draw calls: the next list is rasterised whatever it
// holds.
void ForgetDrawnList();
