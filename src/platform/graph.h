#pragma once

#include <string>

// Graphs: drawable pictures, copies of soft images or picture files. Handles follow the platform
// rule: -1 is none, a deleted or never-made handle is inert, values are never reused in a run.

// A blank (transparent black) graph; the third argument is accepted for the callers' form and
// has no effect.
int MakeGraph(int width, int height, int notUse3DFlag = 0);

// A copy of a soft image's pixels; an XRGB image gives an opaque graph, a PAL8 image its palette
// colours. -1 for a bad handle.
int CreateGraphFromSoftImage(int image);

// A rule graph for DrawBlendGraph: the rule value of a pixel is its red channel (for a PAL8 image
// the red of its palette entry, the grey of a grey palette).
int CreateBlendGraphFromSoftImage(int image);

// A PNG, JPEG or BMP picture read through the file-operation table, or a movie for a name ending
// in ".MPG" (platform/movie.h). -1 when it cannot be loaded.
int LoadGraph(const std::string& path, int notUse3DFlag = 0);

int GetGraphSize(int graph, int* width, int* height);  // 0, or -1 for a bad handle
int DeleteGraph(int graph);                            // 0, or -1 for a handle that names nothing
int InitGraph(int logOutFlag = 0);                     // deletes every graph
// How many graphs live now, for tests that look for leaks.
int LiveGraphCount();

// Copies the rectangle [x1, x2) x [y1, y2) of the draw screen into graph at (0, 0), clipped to
// both. -1 for a bad handle or a rectangle that holds no pixel of the screen.
int GetDrawScreenGraph(int x1, int y1, int x2, int y2, int graph, int useClientFlag = 1);
