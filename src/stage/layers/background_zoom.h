#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "stage/layers/layer_name_forms.h"

// The zoomable background: a composite picture of its own that pans and zooms (BGZOOM), built
// by the next background after the zoom is armed. Its state lives in SysBackgroundState
// (S150..S161); the drawing steps it.

// Base pictures of recent zoomable composites, most recent first; their pictures are loaded
// here, not through the image cache.
struct ZoomBaseEntry {
  std::string name;
  int image = -1;
  int32_t width = 0;
  int32_t height = 0;
};
inline std::array<ZoomBaseEntry, 4> gZoomBaseCache;

// Frees the zoomable composite and the base pictures and ends the zoom (S150..S154 := 0).
void ClearZoomBackground();

// BGZOOM: zoom in thousandths (0 ends the zoom at the next background), duration in ms, centre
// in composite pixels (0, 0 keeps the centre of a composite shown).
void SetBackgroundZoom(int zoom, int ms, int x, int y);

// What a background does to a zoomable composite already shown.
enum class ZoomRebuild {
  kShown,     // the composite shows the new background
  kStopped,   // the composite definition is missing: the command ends without a transition
  kFallBack,  // the background is shown still (a colour, or a picture that failed)
};
// The background named f (filtered) built into the shown composite; starts the transition when
// it is shown.
ZoomRebuild RebuildZoomComposite(const std::string& f, BackgroundForm form, int trans);

// After a still background (base name, size) while the zoom is armed or shown: the composite is
// made from the still picture and its parts; a zoom marked to end is cleared. A colour ends an
// armed zoom, as it ends a shown one.
void ZoomStillBackground(const std::string& base, int width, int height, BackgroundForm form);
