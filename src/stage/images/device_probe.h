#pragma once

// A 1 x 1 graph the frame draws first, invisibly: its draw failing says the graphs were lost and
// must be made again. Made by the graphics rebuild; -1 until then.
inline int gDeviceProbeGraph = -1;
