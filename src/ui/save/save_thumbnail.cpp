/*
 * Builds a save's thumbnail and shows a slot's stored thumbnail in the save screen's preview.
 * MakeSaveThumbnail fills a zeroed B G R A buffer from the first source that yields pixels: the
 * background's thm1_ picture, the layer thumbnail picture, the zoom window, or a scene rendered in
 * memory. Every source writes through Thumbnail::Put. Picture only reads a soft image's pixels, so
 * whoever made the image deletes it. ShowSlotThumbnail copies stored pixels into gSlotPreview's
 * soft image and then makes its graph again.
 */
#include "ui/save/save_thumbnail.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/config/game_config.h"
#include "core/pictures/expected_pictures.h"
#include "core/pictures/graphic_lookup.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/drawing/scene_render.h"
#include "stage/images/screen_capture.h"
#include "stage/layers/layer_names.h"
#include "stage/layers/layer_records.h"
#include "ui/save/save_state.h"

namespace {

// Refers to the caller's buffer. Put does no bounds check, so each index must stay below width x
// height.
struct Thumbnail {
  int64_t width;
  int64_t height;
  std::vector<uint8_t>& pixels;

  void Put(int64_t index, uint32_t pixel) const {
    std::memcpy(pixels.data() + index * 4, &pixel, 4);
  }
};

struct Picture {
  const uint32_t* pixels = nullptr;
  int64_t width = 0;
  int64_t height = 0;

  // pixels stays null when the image yields none, and callers check for that before calling At.
  explicit Picture(int image) {
    int w = 0;
    int h = 0;
    pixels = ReadSoftImagePixels(image, &w, &h);
    width = w;
    height = h;
  }
  uint32_t At(int64_t x, int64_t y) const { return pixels[y * width + x]; }
};

// Nearest-neighbour scaling in 8-bit fixed steps.
void ScalePicture(const Picture& picture, const Thumbnail& thumb) {
  // The steps are in 1/256 source pixels. For example, 800 wide into 200 gives step 1024, so x = 3
  // samples (3 x 1024) >> 8 = 12. Flooring keeps every sample inside the picture.
  int64_t step_x = picture.width * 256 / thumb.width;
  int64_t step_y = picture.height * 256 / thumb.height;
  for (int64_t y = 0; y < thumb.height; ++y) {
    for (int64_t x = 0; x < thumb.width; ++x) {
      thumb.Put(y * thumb.width + x, picture.At((x * step_x) >> 8, (y * step_y) >> 8));
    }
  }
}

// A named picture scaled into the thumbnail; false when it does not load.
bool ScaleNamed(const std::string& name, const Thumbnail& thumb) {
  int image = LoadExpectedGraphic(name);
  Picture picture(image);
  bool usable = picture.pixels != nullptr && picture.width > 0 && picture.height > 0;
  if (usable) ScalePicture(picture, thumb);
  // The loaded image is deleted whether or not it was usable.
  DeleteSoftImage(image);
  return usable;
}

// The window of the zoomable composite the zoom shows; rows and columns outside the composite
// are left out without advancing the thumbnail.
bool SampleZoomWindow(const Thumbnail& thumb) {
  const auto& s = gSystemVariables;
  int32_t mode = s[SysBackgroundMode];
  // Zoom keeps 8 fraction bits. A zoom below 256 becomes 0 here and is refused along with modes
  // outside 1..3, which avoids dividing by zero below.
  int64_t z = s[SysBackgroundZoom] >> 8;
  if (mode < 1 || mode > 3 || z == 0) return false;
  Picture composite(gBackgroundImages.zoom.image);
  if (!composite.pixels) return false;
  // Clamping to the composite's real size keeps At inside its pixels even when the system width or
  // height is larger.
  int64_t shown_w = std::min<int64_t>(s[SysBackgroundWidth], composite.width);
  int64_t shown_h = std::min<int64_t>(s[SysBackgroundHeight], composite.height);
  int64_t step_x = int64_t{s[SysBackgroundWidth]} * 8000 / thumb.width / z;
  int64_t step_y = int64_t{s[SysBackgroundHeight]} * 8000 / thumb.height / z;
  int64_t x0 = (s[SysBackgroundCentreX] >> 8) - int64_t{s[SysBackgroundWidth]} * 250 / z;
  int64_t y0 = (s[SysBackgroundCentreY] >> 8) - int64_t{s[SysBackgroundHeight]} * 250 / z;
  // next counts only pixels actually written. When samples are skipped, the written ones pack to
  // the buffer's start and the tail stays 0.
  int64_t next = 0;
  for (int64_t y = 0; y < thumb.height; ++y) {
    int64_t sy = y * step_y / 16 + y0;
    if (sy < 0 || sy >= shown_h) continue;
    for (int64_t x = 0; x < thumb.width; ++x) {
      int64_t sx = x * step_x / 16 + x0;
      if (sx < 0 || sx >= shown_w) continue;
      thumb.Put(next++, composite.At(sx, sy));
    }
  }
  return true;
}

void SampleSceneRender(const Thumbnail& thumb) {
  RenderSceneToSoftImage();
  Picture capture(gScreenCapture);
  if (capture.pixels) {
    // The steps are in sixteenths. For example, a screen 800 wide into 200 gives 64, so x = 5
    // samples 320 >> 4 = 20. The bounds check below covers a capture smaller than the screen, and
    // such pixels stay 0.
    int64_t step_x = int64_t{gScreenWidth} * 16 / thumb.width;
    int64_t step_y = int64_t{gScreenHeight} * 16 / thumb.height;
    for (int64_t y = 0; y < thumb.height; ++y) {
      int64_t sy = (y * step_y) >> 4;
      for (int64_t x = 0; x < thumb.width; ++x) {
        int64_t sx = (x * step_x) >> 4;
        if (sx < capture.width && sy < capture.height) {
          thumb.Put(y * thumb.width + x, capture.At(sx, sy));
        }
      }
    }
  }
  // The capture is deleted even when its pixels could not be read; -1 marks that there is none.
  DeleteSoftImage(gScreenCapture);
  gScreenCapture = -1;
}

}  // namespace

std::vector<uint8_t> MakeSaveThumbnail(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return {};
  std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0);
  Thumbnail thumb{width, height, pixels};
  // GraphicExists is asked first so that a missing picture is never loaded.
  std::string own = "thm1_" + gBackgroundName;
  if (GraphicExists(own) != 0 && ScaleNamed(own, thumb)) return pixels;
  if (!gLayerNames.thumbnail.empty() && ScaleNamed(gLayerNames.thumbnail, thumb)) return pixels;
  if (SampleZoomWindow(thumb)) return pixels;
  SampleSceneRender(thumb);
  return pixels;
}

int ShowSlotThumbnail(std::span<const uint8_t> thumbnail) {
  const int32_t width = gConfig[CfgThumbnailWidth];
  const int32_t height = gConfig[CfgThumbnailHeight];
  int preview_width = 0;
  int preview_height = 0;
  uint32_t* preview = GetSoftImagePixels(gSlotPreview.image, &preview_width, &preview_height);
  // Only a thumbnail of exactly the configured size is shown; any other length clears the preview.
  const bool whole =
      width > 0 && height > 0 && thumbnail.size() == size_t(width) * size_t(height) * 4;
  if (whole && preview) {
    // Rows are copied as far as both the stored thumbnail and the preview reach.
    const int rows = std::min(height, preview_height);
    const int columns = std::min(width, preview_width);
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < columns; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, thumbnail.data() + (size_t(y) * width + x) * 4, 4);
        // Alpha is forced to 0xFF so the preview is opaque whatever the file stored.
        preview[y * preview_width + x] = pixel | 0xFF000000u;
      }
    }
  } else {
    FillSoftImage(gSlotPreview.image, 0, 0, 0, 0);
  }
  // The graph is made again so the screen draws the new pixels.
  DeleteGraph(gSlotPreview.graph);
  gSlotPreview.graph = CreateGraphFromSoftImage(gSlotPreview.image);
  return whole && preview ? 1 : 0;
}
