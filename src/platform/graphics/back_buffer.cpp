/*
 * Holds the single back buffer, opaque black and 640x480 at start, and a generation counter bumped
 * whenever its pixels may change. RasterTarget hands it out without flushing. BackBufferSurface
 * and GetBackBufferView flush pending draws first, so the caller sees every draw.
 */
#include "platform/back_buffer.h"

#include <algorithm>

#include "platform/graphics/draw_list.h"
#include "platform/graphics/graph_store.h"
#include "platform/graphics/soft_image_store.h"

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

PixelSurface MakeBackBuffer(int width, int height) {
  PixelSurface surface;
  surface.width = width;
  surface.height = height;
  surface.pixels.assign(static_cast<size_t>(width) * height, kOpaqueBlack);
  return surface;
}

PixelSurface gBackBuffer = MakeBackBuffer(640, 480);
uint64_t gGeneration = 0;

}  // namespace

PixelSurface& RasterTarget() {
  return gBackBuffer;
}

// The caller may write pixels directly, so the drawn list is dropped and the generation is bumped.
PixelSurface& BackBufferSurface() {
  FlushDraws();
  ForgetDrawnList();
  BackBufferChanged();
  return gBackBuffer;
}

void BackBufferChanged() {
  ++gGeneration;
}

uint64_t BackBufferGeneration() {
  return gGeneration;
}

PixelView GetBackBufferView() {
  FlushDraws();
  return {reinterpret_cast<const uint8_t*>(gBackBuffer.pixels.data()), gBackBuffer.width,
          gBackBuffer.height, gBackBuffer.width * 4};
}

void ResizeBackBuffer(int width, int height) {
  // A size that is not accepted leaves the old buffer in place.
  if (!IsAcceptedImageSize(width, height)) return;
  FlushDraws();
  gBackBuffer = MakeBackBuffer(width, height);
  ForgetDrawnList();
  BackBufferChanged();
}
