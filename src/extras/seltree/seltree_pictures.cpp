/*
 * Manages every picture of the tree screen and the hit sizes taken from them. Each level change
 * loads a level picture with its "_ONM", "_CLICK" and "_MASK" companions. The exit, arrow and
 * page-button pictures are loaded once per opening. AllPictures gathers every pair so that graphs
 * can be built for all of them and all of them can be released together. The node, arrow and page
 * hit sizes come from the mask, "PG_L" and the first page button.
 */
#include <string>
#include <vector>

#include "extras/seltree/seltree_screen.h"
#include "extras/seltree/seltree_walk.h"
#include "platform/soft_image.h"
#include "ui/window/system_picture.h"

namespace {

std::vector<ImagePair*> AllPictures(SelTreeImages& images) {
  std::vector<ImagePair*> pictures = {&images.level,        &images.lit,      &images.clicked,
                                      &images.mask,         &images.exit,     &images.exit_lit,
                                      &images.exit_clicked, &images.left,     &images.left_lit,
                                      &images.right,        &images.right_lit};
  for (ImagePair& pair : images.pages) pictures.push_back(&pair);
  for (ImagePair& pair : images.pages_lit) pictures.push_back(&pair);
  return pictures;
}

// The picture's size, 0 by 0 without one.
void ReadSize(const ImagePair& picture, int32_t& width, int32_t& height) {
  // A failed size read gives 0 by 0, which the input's rectangle test never hits.
  if (GetSoftImageSize(picture.image, &width, &height) != 0) {
    width = 0;
    height = 0;
  }
}

}  // namespace

void LoadSelTreeBackground(const std::string& name) {
  SelTreeImages& images = gSelTreeImages;
  LoadExpectedImagePair(images.level, name, false);
  LoadExpectedImagePair(images.lit, name + "_ONM", false);
  // Never drawn: a title may leave it out.
  LoadImagePair(images.clicked, name + "_CLICK", false);
  LoadExpectedImagePair(images.mask, name + "_MASK", false);
  ReadSize(images.mask, images.node_width, images.node_height);
}

void LoadSelTreeButtons() {
  SelTreeImages& images = gSelTreeImages;
  LoadExpectedImagePair(images.exit, "ST_EXIT", false);
  LoadExpectedImagePair(images.exit_lit, "ST_EXIT_ONM", false);
  LoadImagePair(images.exit_clicked, "ST_EXIT_CLICK", false);
  // Only a tree with pages shows the arrows, and a button is meant for each page there is.
  const int32_t pages = SelTreeMostPages();
  // When some chapter has pages, the arrows load with LoadExpectedImagePair; otherwise they load
  // with LoadImagePair.
  const auto arrow = pages > 0 ? LoadExpectedImagePair : LoadImagePair;
  arrow(images.left, "PG_L", false);
  arrow(images.left_lit, "PG_L_ONM", false);
  arrow(images.right, "PG_R", false);
  arrow(images.right_lit, "PG_R_ONM", false);
  for (int j = 0; j < kSelTreePageButtons; ++j) {
    const std::string name = "PG_P" + std::to_string(j + 1);
    // With 3 pages at most, "PG_P1" to "PG_P3" use the expected loader and the rest use the plain
    // one.
    const auto button = j < pages ? LoadExpectedImagePair : LoadImagePair;
    button(images.pages[static_cast<size_t>(j)], name, false);
    button(images.pages_lit[static_cast<size_t>(j)], name + "_ONM", false);
  }
  ReadSize(images.left, images.arrow_width, images.arrow_height);
  // Every page button is hit-tested with the first button's size.
  ReadSize(images.pages[0], images.page_width, images.page_height);
}

void BuildSelTreeGraphs() {
  for (ImagePair* pair : AllPictures(gSelTreeImages)) RemakeGraph(*pair);
}

void ReleaseSelTreeImages() {
  SelTreeImages& images = gSelTreeImages;
  for (ImagePair* pair : AllPictures(images)) FreeImagePair(*pair);
  // The sizes are zeroed together with the pictures, so no hit test can match after a release.
  images.node_width = 0;
  images.node_height = 0;
  images.arrow_width = 0;
  images.arrow_height = 0;
  images.page_width = 0;
  images.page_height = 0;
}
