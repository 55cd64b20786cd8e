#pragma once

#include <string>

// The names of the stage's layers that a saved game carries, so that loading it can show them
// again.
struct LayerNames {
  std::string overlay;  // as OVR gave it
  std::string face;     // after the title's filter
};
inline LayerNames gLayerNames;
