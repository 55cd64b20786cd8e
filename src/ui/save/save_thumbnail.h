#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The thumbnail of a save, gThumbnail width x height pixels (B G R A): the picture "thm1_" +
// background when there is one, else the SAVE_THMB picture, else the shown window of a zoomed
// background, else the scene drawn in memory. A source that gives nothing falls through to the
// next; pixels no source reaches are 0.
std::vector<uint8_t> MakeSaveThumbnail(int32_t width, int32_t height);

// A slot's stored thumbnail (W x H pixels, B G R A) into the save/load screen's preview, made
// opaque, and the preview's graph made again: 1. Without a thumbnail the preview is cleared: 0.
int ShowSlotThumbnail(std::span<const uint8_t> thumbnail);
