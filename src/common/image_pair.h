#pragma once

// A picture kept twice: the soft image in memory, which survives a lost device, and the graph
// made from it, which is what gets drawn. -1 for either when there is none.
struct ImagePair {
  int image = -1;
  int graph = -1;
};
