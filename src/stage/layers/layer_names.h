#pragma once

#include <string>

// The names of the stage's layers that a saved game carries, so that loading it can show them
// again.
struct LayerNames {
  std::string overlay;    // as OVR gave it
  std::string face;       // after the title's filter
  std::string thumbnail;  // SAVE_THMB's picture for save thumbnails; a plain END empties it
};
inline LayerNames gLayerNames;
