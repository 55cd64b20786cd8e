/*
 * Keeps every graph in one handle table and gives each one, and each write of its pixels, a fresh
 * version from one counter, which lets a kept draw list tell whether a graph changed. Graphs come
 * from blank sizes, soft images, image files, movies or a copy of the back buffer, and each
 * records whether all its pixels are opaque. A soft-image graph may share the image's words
 * instead of copying them. WritableGraph prepares a write in a fixed order: it flushes the draws
 * waiting on the graph, takes a private copy of shared words, then moves the version on.
 */
#include "platform/graph.h"

#include <algorithm>

#include "platform/file_ops.h"
#include "platform/graphics/draw_list.h"
#include "platform/graphics/graph_store.h"
#include "platform/graphics/pixel_kernels.h"
#include "platform/graphics/soft_image_store.h"
#include "platform/image_file.h"
#include "platform/movie.h"
#include "platform/movie/movie_graph.h"
#include "platform/movie/movie_player.h"
#include "platform/system/handle_table.h"

namespace {

HandleTable<GraphRecord> gGraphs{HandleKind::kGraph};
// One counter for all graphs, so a handle reused after a delete still gets a version no earlier
// graph had.
uint64_t gLastGraphVersion = 0;

// By chunks, so that a picture with transparency is told at its first ones.
bool AllOpaque(const uint32_t* pixels, size_t count) {
  constexpr size_t kChunk = 4096;
  for (size_t start = 0; start < count; start += kChunk) {
    // The last chunk is cut to what is left: 10000 pixels are tested as 4096, 4096 and 1808.
    if (!RowOpaque(pixels + start, std::min(count - start, kChunk))) return false;
  }
  return true;
}

bool AllOpaque(const PixelSurface& surface) {
  return AllOpaque(surface.Data(), static_cast<size_t>(surface.width) * surface.height);
}

// A graph of a 32-bit image can take its words as they are unless an XRGB image has alpha bytes
// other than 255, which the graph must read as opaque.
bool CanShareWords(const SoftImageRecord& image) {
  // ARGB words already carry the alpha the graph needs, so they can be shared unchanged.
  if (image.format == SoftImageFormat::kArgb8) return true;
  return image.format == SoftImageFormat::kXrgb8 &&
         AllOpaque(image.Pixels().data(), image.Pixels().size());
}

PixelSurface SurfaceFromSoftImage(const SoftImageRecord& image) {
  PixelSurface surface;
  surface.width = image.width;
  surface.height = image.height;
  const size_t count = static_cast<size_t>(image.width) * image.height;
  // By format rather than pixel by pixel: a full-screen picture is a copy, not a loop of switches.
  if (image.format == SoftImageFormat::kPal8) {
    surface.pixels.resize(count);
    // Each index picks its palette word as it is, so the palette's alpha carries through.
    for (size_t i = 0; i < count; ++i) surface.pixels[i] = image.palette[image.indices[i]];
    return surface;
  }
  const PixelWords& words = image.Pixels();
  // Only width x height words are taken, even when the image's buffer holds more.
  surface.pixels.assign(words.begin(), words.begin() + static_cast<ptrdiff_t>(count));
  if (image.format == SoftImageFormat::kXrgb8) {
    // Forced to 255 so the spare bytes of XRGB never read as transparency.
    for (uint32_t& pixel : surface.pixels) pixel |= 0xFF000000u;
  }
  return surface;
}

}  // namespace

const GraphRecord* FindGraph(int graph) {
  return gGraphs.Get(graph);
}

void RefreshMovieGraph(int graph) {
  const GraphRecord* found = gGraphs.Get(graph);
  // Looked up read-only first, so a graph that is not a movie gets no flush and no new version.
  if (!found || !found->movie) return;
  GraphRecord* record = WritableGraph(graph);
  record->movie->Refresh(record->surface);
}

GraphRecord* WritableGraph(int graph) {
  GraphRecord* record = gGraphs.Get(graph);
  if (!record) return nullptr;
  // Draws that wait on the graph are rasterised from its old pixels before anything can change
  // them.
  FlushDrawsOf(graph);
  record->surface.Own();
  // Moved on before the caller writes, so a list kept from before no longer matches.
  record->version = ++gLastGraphVersion;
  return record;
}

namespace {

// Takes the opacity from the caller instead of scanning the pixels.
int AddGraphOf(PixelSurface surface, bool opaque) {
  GraphRecord record;
  record.opaque = opaque;
  record.version = ++gLastGraphVersion;
  record.surface = std::move(surface);
  return gGraphs.Add(std::move(record));
}

}  // namespace

int AddGraph(PixelSurface surface) {
  const bool opaque = AllOpaque(surface);
  return AddGraphOf(std::move(surface), opaque);
}

void StopSharingWords(int graph, const PixelWords& words) {
  GraphRecord* record = gGraphs.Get(graph);
  // Copies only while the graph still points at these very words; a graph remade since is left as
  // it is.
  if (record && record->surface.shared.get() == &words) record->surface.Own();
}

int MakeGraph(int width, int height, int) {
  if (!IsAcceptedImageSize(width, height)) return -1;
  PixelSurface surface;
  surface.width = width;
  surface.height = height;
  surface.pixels.resize(static_cast<size_t>(width) * height);
  // Transparent black: its fresh pages stay untouched until written.
  return AddGraphOf(std::move(surface), false);
}

int CreateGraphFromSoftImage(int image) {
  SoftImageRecord* record = FindSoftImage(image);
  if (!record) return -1;
  // A graph that cannot share gets a converted copy of its own and is not listed in
  // sharing_graphs.
  if (!CanShareWords(*record)) return AddGraph(SurfaceFromSoftImage(*record));
  PixelSurface surface;
  surface.width = record->width;
  surface.height = record->height;
  // AddGraph still scans the shared words to set opaque.
  surface.shared = record->words;
  const int graph = AddGraph(std::move(surface));
  // Graphs gone or remade since need no copy at the next write.
  std::erase_if(record->sharing_graphs, [record](int other) {
    const GraphRecord* shown = FindGraph(other);
    return !shown || shown->surface.shared != record->words;
  });
  // A failed add (-1) is not listed.
  if (graph != -1) record->sharing_graphs.push_back(graph);
  return graph;
}

int CreateBlendGraphFromSoftImage(int image) {
  // Makes the same graph as CreateGraphFromSoftImage.
  return CreateGraphFromSoftImage(image);
}

int LoadGraph(const std::string& path, int) {
  // Movie names go to the movie loader before any file is read.
  if (IsMovieName(path)) return LoadMovieGraph(path);
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return -1;
  std::optional<DecodedImage> decoded = DecodeImageFile(bytes);
  if (!decoded) return -1;
  PixelSurface surface;
  surface.width = decoded->width;
  surface.height = decoded->height;
  surface.pixels.assign(decoded->pixels.begin(), decoded->pixels.end());
  // Opacity comes from scanning the decoded pixels, whatever hasAlpha says.
  return AddGraph(std::move(surface));
}

int GetGraphSize(int graph, int* width, int* height) {
  const GraphRecord* record = FindGraph(graph);
  if (!record) return -1;
  if (width) *width = record->surface.width;
  if (height) *height = record->surface.height;
  return 0;
}

int DeleteGraph(int graph) {
  // Waiting draws that use the graph are drawn before its handle goes, even when Remove then
  // fails.
  FlushDrawsOf(graph);
  return gGraphs.Remove(graph) ? 0 : -1;
}

int InitGraph(int) {
  // Everything waiting is drawn first, since waiting draws name graphs by handle.
  FlushDraws();
  gGraphs.Clear();
  return 0;
}

int LiveGraphCount() {
  return static_cast<int>(gGraphs.Count());
}

int GetDrawScreenGraph(int x1, int y1, int x2, int y2, int graph, int) {
  // Flushed first so that the copy reads the back buffer with every earlier draw in it.
  FlushDraws();
  GraphRecord* record = WritableGraph(graph);
  if (!record) return -1;
  const PixelSurface& screen = RasterTarget();
  PixelSurface& target = record->surface;
  int64_t left = std::max(x1, 0), top = std::max(y1, 0);
  // Clipped by x2, the screen and the graph's width measured from x1. With x1 = -10, x2 = 50, a
  // graph 40 wide and a screen 640 wide: left 0 and right min(50, 640, 30) = 30, so screen columns
  // 0..29 land in graph columns 10..39.
  int64_t right = std::min<int64_t>({x2, screen.width, int64_t{x1} + target.width});
  int64_t bottom = std::min<int64_t>({y2, screen.height, int64_t{y1} + target.height});
  if (right <= left || bottom <= top) return -1;
  // The rectangle's own origin maps to the graph's (0, 0), even where it starts off screen. The
  // copy tells the opacity of what it copies on the way.
  uint32_t all = 0xFF000000u;
  for (int64_t y = top; y < bottom; ++y) {
    const uint32_t* from = screen.Row(static_cast<int>(y)) + left;
    uint32_t* to = target.Row(static_cast<int>(y - y1)) + (left - x1);
    for (int64_t i = 0; i < right - left; ++i) {
      to[i] = from[i];
      // ANDing the alpha bits leaves 0xFF000000 only if every copied pixel is opaque.
      all &= from[i];
    }
  }
  const bool whole =
      left == x1 && top == y1 && right - left == target.width && bottom - top == target.height;
  // A partial copy keeps some old pixels, so only then is the whole graph scanned again.
  record->opaque = whole ? all == 0xFF000000u : AllOpaque(target);
  return 0;
}
