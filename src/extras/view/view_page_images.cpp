/*
 * Builds the images for the current set of a gallery, replay, list or music room page, then turns
 * them into graphs. BuildViewPage loads the base, lit and lit2 pictures and draws onto them in
 * order: percent picture, thumbnails, plates, variant counts. BuildViewGraphs then converts each
 * soft image into a graph. Entries here are indexed from 0, while hit codes count from 1. The
 * character viewer skips all drawing and builds its own graphs.
 */
#include <cstdio>
#include <string>

#include "core/config/param_text.h"
#include "core/pictures/debug_font.h"
#include "core/pictures/expected_pictures.h"
#include "extras/view/view_screen.h"
#include "extras/view/viewer_branches.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "stage/images/image_cache.h"
#include "stage/images/soft_image_blend.h"
#include "stage/images/soft_image_copy.h"
#include "ui/window/system_picture.h"

namespace {

// White when every variant is seen, grey otherwise.
constexpr uint32_t kCountsEqualColour = 0xFFFFFF;
constexpr uint32_t kCountsPartColour = 0xC0C0C0;
// Width assumed per character when right-aligning counts drawn in the debug font.
constexpr int kDebugColumnWidth = 8;

const ViewEntry& EntryOf(int n) {
  const ViewPage& page = gViewPage;
  return page.sets[static_cast<size_t>(page.current_set)].entries[static_cast<size_t>(n)];
}

const ViewPoint& PositionOf(int n) {
  return gViewPage.entry_positions[static_cast<size_t>(n)];
}

// The music room always uses the header's GRA. A page with a header GRA (variant_start 1) falls
// back to it when the set gives none. Any other page uses the set's own GRA, even when that is
// empty.
std::string PageImageText() {
  const ViewPage& page = gViewPage;
  const std::string& own = page.sets[static_cast<size_t>(page.current_set)].gra;
  if (page.type == kViewMusicRoom || (page.variant_start == 1 && own.empty())) {
    return page.header_gra;
  }
  return own;
}

void LoadPageImages() {
  ViewScreen& screen = gViewScreen;
  std::string text = PageImageText();
  ImagePair* pairs[] = {&screen.base, &screen.lit, &screen.lit2};
  // Fields 0, 1 and 2 of the text name the base, lit and lit2 pictures.
  for (int i = 0; i < 3; ++i) LoadExpectedImagePair(*pairs[i], GetParam(text, i), false);
}

void BlendPercentPicture() {
  const ViewPage& page = gViewPage;
  // Integer percent of seen entries: 7 of 9 gives 77 and the picture "percent077"; a zero total
  // gives "percent000".
  int percent = page.total == 0 ? 0 : page.seen * 100 / page.total;
  char name[16];
  std::snprintf(name, sizeof name, "percent%03d", percent);
  int picture = LoadExpectedGraphic(name);
  BlendSoftImage(gViewScreen.base.image, page.percent_position.x, page.percent_position.y, picture);
  // The picture is needed only for the blend and is deleted right after it.
  if (picture != -1) DeleteSoftImage(picture);
}

// Seen entries: grey on the base, in colour on the highlights.
void LayThumbnails() {
  const ViewScreen& screen = gViewScreen;
  for (int n = 0; n < kViewEntries; ++n) {
    const ViewEntry& entry = EntryOf(n);
    const ViewPoint& at = PositionOf(n);
    // Only open and complete entries with a set position get a thumbnail.
    if ((entry.status != kEntryOpen && entry.status != kEntryComplete) || at.x < 0) continue;
    // An empty name would empty the image cache.
    if (entry.thumbnail.empty()) continue;
    int thumbnail = LoadImageCached(entry.thumbnail, nullptr, nullptr);
    if (thumbnail == -1) continue;
    BlendSoftImage(screen.lit.image, at.x, at.y, thumbnail);
    BlendSoftImage(screen.lit2.image, at.x, at.y, thumbnail);
    CopySoftImageGray(screen.base.image, at.x, at.y, thumbnail);
  }
}

void LayPlates() {
  const ViewScreen& screen = gViewScreen;
  const ViewPage& page = gViewPage;
  for (int n = 0; n < kViewEntries; ++n) {
    const ViewPoint& at = PositionOf(n);
    // Locked entries get plate on the base only, open entries get plate2 on all three images, and
    // complete entries get neither.
    if (EntryOf(n).status == kEntryLocked) {
      BlendSoftImage(screen.base.image, at.x, at.y, page.plate);
    } else if (EntryOf(n).status == kEntryOpen) {
      for (int image : {screen.base.image, screen.lit.image, screen.lit2.image}) {
        BlendSoftImage(image, at.x, at.y, page.plate2);
      }
    }
  }
}

void WriteCountsText(const ViewEntry& entry, const ViewPoint& at) {
  const ViewPage& page = gViewPage;
  const ViewScreen& screen = gViewScreen;
  std::string text = std::to_string(entry.seen_count) + "/" + std::to_string(entry.variant_count);
  uint32_t colour =
      entry.seen_count == entry.variant_count ? kCountsEqualColour : kCountsPartColour;
  int length = static_cast<int>(text.size());
  // count_type 1 starts the text at the entry's x. Other types right-align it to x plus the
  // SABUN_POS offset at 8 pixels a character, so "3/12" with offset 100 starts at x + 68.
  int x = page.count_type == 1 ? at.x : at.x + page.count_offset.x - kDebugColumnWidth * length;
  int y = at.y + page.count_offset.y;
  // Text counts go on base and lit only.
  for (int image : {screen.base.image, screen.lit.image}) {
    if (page.count_font_size != 0) {
      DrawDebugSizedText(text, x, y, page.count_font_size, image, colour);
    } else {
      int width = 0;
      GetSoftImageSize(image, &width, nullptr);
      // Without a font size, the text is clipped at the image's right edge.
      DrawDebugText(text, x, y, image, colour, width - x);
    }
  }
}

void WriteCountsGlyphs(const ViewEntry& entry, const ViewPoint& at) {
  const ViewPage& page = gViewPage;
  // Glyphs sit in one column of w by h cells. Rows 0..9 are digits and row 10 is the separator, so
  // "3:12" copies rows 3, 10, 1 and 2.
  std::string text = std::to_string(entry.seen_count) + ":" + std::to_string(entry.variant_count);
  int length = static_cast<int>(text.size());
  int w = page.count_glyph_width;
  int h = page.count_glyph_height;
  int x = page.count_type == 1 ? at.x : at.x + page.count_offset.x - length * w;
  int y = at.y + page.count_offset.y;
  for (int i = 0; i < length; ++i) {
    int row = text[static_cast<size_t>(i)] == ':' ? 10 : text[static_cast<size_t>(i)] - '0';
    // Glyph counts go on the base image only.
    AlphaBlendSoftImageRect(gViewScreen.base.image, x + i * w, y, page.count_font, 0, row * h, w,
                            h);
  }
}

void WriteVariantCounts() {
  const ViewPage& page = gViewPage;
  // SABUN_TYPE 0 shows no counts. Otherwise every entry except status none gets them, and a loaded
  // SABUN_FONT takes precedence over text.
  if (page.count_type == 0) return;
  for (int n = 0; n < kViewEntries; ++n) {
    const ViewEntry& entry = EntryOf(n);
    if (entry.status == kEntryNone) continue;
    if (page.count_font != -1) {
      WriteCountsGlyphs(entry, PositionOf(n));
    } else {
      WriteCountsText(entry, PositionOf(n));
    }
  }
}

void RemakePageGraph(int& graph, int image) {
  if (graph != -1) DeleteGraph(graph);
  // The old graph is deleted first; a missing image leaves -1.
  graph = image == -1 ? -1 : CreateGraphFromSoftImage(image);
}

}  // namespace

void BuildViewPage() {
  ViewPage& page = gViewPage;
  if (page.type != kViewCharacterViewer) {
    LoadPageImages();
    // Each build, page-tab clicks included, stores the shown set in this view's page memory.
    page.page_memory[static_cast<size_t>(page.view)] = page.current_set;
    if (page.percent_name == "100") BlendPercentPicture();
    gViewScreen.entry_fade.fill(0);
    if (page.variant_start == 1) LayThumbnails();
    // Every music room entry up to entry_count is made open, so each one hits, and none gets a
    // plate.
    if (page.type == kViewMusicRoom) {
      for (int n = 0; n < page.entry_count; ++n)
        page.sets[0].entries[static_cast<size_t>(n)].status = kEntryOpen;
    } else {
      LayPlates();
    }
    WriteVariantCounts();
  }
  BuildViewGraphs();
}

void BuildViewGraphs() {
  if (gViewPage.type == kViewCharacterViewer) {
    BuildCharacterViewerGraphs();
    return;
  }
  ClosePictureViewer();
  ViewScreen& screen = gViewScreen;
  for (ImagePair* pair : {&screen.base, &screen.lit, &screen.lit2, &screen.caption}) {
    RemakeGraph(*pair);
  }
  RemakePageGraph(screen.digit_graph, gViewPage.digit_strip);
  ViewCommonKeys& common = gViewPage.common;
  // All kViewTracks slots are remade; a slot without an image stays -1.
  for (size_t t = 0; t < common.track_graphs.size(); ++t) {
    RemakePageGraph(common.track_graphs[t], common.track_images[t]);
  }
}
