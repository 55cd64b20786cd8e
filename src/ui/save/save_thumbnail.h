#pragma once

#include <cstdint>
#include <vector>

// The thumbnail of a save, gThumbnail width x height pixels (B G R A): the picture "thm1_" +
// background when there is one, else the SAVE_THMB picture, else the shown window of a zoomed
// background, else the scene drawn in memory. A source that gives nothing falls through to the
// next; pixels no source reaches are 0.
std::vector<uint8_t> MakeSaveThumbnail(int32_t width, int32_t height);

// Slot n's stored thumbnail into the save/load screen's preview, made opaque, and the preview's
// graph made again: 1. For a slot without a whole file the preview is cleared: 0. Slot 0 leaves
// it as it is: 0.
int LoadSlotThumbnail(int slot);
