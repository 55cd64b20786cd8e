#pragma once

// A frame of any size from the window-parts picture cut into a 3 x 3 grid: its corners at the
// corners, its edges tiled along the sides and its middle tiled over the inside.

// A new ARGB soft image of the given size, owned by the caller; -1 for a size it cannot make. A
// parts picture under 3 pixels on a side has no grid and leaves the frame transparent.
int BuildNineSliceFrame(int width, int height);
