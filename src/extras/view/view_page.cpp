/*
 * Owns the global page and releases the images it holds. ResetViewPage starts a blank page but
 * carries over the values that a new definition does not restate.
 */
#include "extras/view/view_page.h"

#include <memory>
#include <utility>

#include "platform/graph.h"
#include "platform/soft_image.h"

ViewPage gViewPage;

namespace {

// Sets the handle back to -1, so freeing the same field again does nothing.
void FreeSoftImage(int& image) {
  if (image != -1) DeleteSoftImage(image);
  image = -1;
}

}  // namespace

void FreeViewPageImages() {
  ViewPage& page = gViewPage;
  FreeSoftImage(page.plate);
  FreeSoftImage(page.plate2);
  FreeSoftImage(page.digit_strip);
  FreeSoftImage(page.count_font);
  // Track images are soft images and track graphs are graphs, so each kind is freed by its own
  // delete call.
  for (int& image : page.common.track_images) FreeSoftImage(image);
  for (int& graph : page.common.track_graphs) {
    if (graph != -1) DeleteGraph(graph);
    graph = -1;
  }
}

void ResetViewPage() {
  // This must come first: the fresh page's image fields start at -1, so without it the old handles
  // would be lost without ever being freed.
  FreeViewPageImages();
  ViewPage& old = gViewPage;
  // The page is large: built on the heap.
  auto made = std::make_unique<ViewPage>();
  ViewPage& fresh = *made;
  fresh.view = old.view;
  fresh.last_view = old.last_view;
  fresh.page_memory = old.page_memory;
  // current_set carries over as well.
  fresh.current_set = old.current_set;
  fresh.music = old.music;
  fresh.loop = old.loop;
  fresh.fade_type = old.fade_type;
  fresh.thumb_width = old.thumb_width;
  fresh.thumb_height = old.thumb_height;
  fresh.count_offset = old.count_offset;
  fresh.count_font_size = old.count_font_size;
  fresh.header_gra = std::move(old.header_gra);
  // Only each character's CHARA id moves across; bodies, faces and their counts start empty.
  for (size_t i = 0; i < fresh.chara.characters.size(); ++i) {
    fresh.chara.characters[i].id = std::move(old.chara.characters[i].id);
  }
  fresh.chara.character_count = old.chara.character_count;
  fresh.chara.backgrounds = std::move(old.chara.backgrounds);
  fresh.chara.background_count = old.chara.background_count;
  fresh.chara.panel = old.chara.panel;
  fresh.chara.text_offset = old.chara.text_offset;
  fresh.chara.select_y = old.chara.select_y;
  fresh.chara.select_x = old.chara.select_x;
  // Move-assignment replaces everything else, including the common keys, so track counts and tab
  // rectangles read earlier are cleared.
  gViewPage = std::move(fresh);
}
