/*
 * Draws the tree screen each frame from state that the input and level code keep. The level
 * picture goes down first with its transparency flag off, then each listed node: an unreached one
 * is covered by the mask picture, and a reached one is lit only while the mouse is over it. The
 * exit button follows, and the page arrows and buttons only when the chosen chapter has pages. The
 * lit variants are chosen by comparing gSelTreeHover with its codes.
 */
#include "common/screen_origin.h"
#include "extras/seltree/seltree_screen.h"
#include "platform/draw.h"

namespace {

// A pair whose graph is -1 has no graph and is skipped, so a picture that failed to load is simply
// not drawn.
void DrawAt(const ImagePair& pair, int32_t x, int32_t y, int transparent = 1) {
  if (pair.graph != -1) DrawGraph(gScreenOriginX + x, gScreenOriginY + y, pair.graph, transparent);
}

void DrawNodes(const SelTreeImages& images) {
  for (int32_t i = 0; i < gSelTreeListed.count; ++i) {
    const SelTreeNode& node =
        gSelTreeNodes.nodes[static_cast<size_t>(gSelTreeListed.nodes[static_cast<size_t>(i)])];
    if (node.reached == 0) {
      DrawAt(images.mask, node.x, node.y);
    } else if (gSelTreeHover == i + 1) {
      DrawAt(images.lit, node.x, node.y);
    }
  }
}

void DrawPageButtons(const SelTreeImages& images) {
  const SelTreeLayout& layout = gSelTreeLayout;
  const bool left_lit = gSelTreeHover == kSelTreeHoverLeftArrow;
  const bool right_lit = gSelTreeHover == kSelTreeHoverRightArrow;
  DrawAt(left_lit ? images.left_lit : images.left, layout.left_arrow.x, layout.left_arrow.y);
  DrawAt(right_lit ? images.right_lit : images.right, layout.right_arrow.x, layout.right_arrow.y);
  for (int j = 0; j < kSelTreePageButtons; ++j) {
    const auto at = static_cast<size_t>(j);
    // The current page's button stays lit as well as the one under the mouse.
    const bool lit = gSelTreeHover == kSelTreeHoverFirstPage + j || gSelTreePage == j;
    DrawAt(lit ? images.pages_lit[at] : images.pages[at], layout.page_buttons[at].x,
           layout.page_buttons[at].y);
  }
}

}  // namespace

void DrawSelTree() {
  const SelTreeImages& images = gSelTreeImages;
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
  // Drawn with transparency off, since it is the base of the whole screen.
  DrawAt(images.level, 0, 0, 0);
  DrawNodes(images);
  const bool exit_lit = gSelTreeHover == kSelTreeHoverExit;
  DrawAt(exit_lit ? images.exit_lit : images.exit, gSelTreeLayout.exit_x1, gSelTreeLayout.exit_y1);
  if (gSelTreePageCount != 0) DrawPageButtons(images);
}
