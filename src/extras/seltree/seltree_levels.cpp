/*
 * Builds one level of the tree: which nodes it lists and the picture they appear on. ListLevel
 * uses the walk functions to pick the nodes for the current level and selection, and returns the
 * name of the picture to load. ShowSelTreeLevel clears the list and page count, loads that
 * picture, and writes each node's text into the level picture's soft image. Only then does it
 * remake the graphs, so that the drawn graphs include the text, and it takes the hover again.
 */
#include <cstdio>
#include <string>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/pictures/expected_pictures.h"
#include "extras/seltree/seltree_screen.h"
#include "extras/seltree/seltree_walk.h"
#include "platform/soft_image.h"
#include "stage/images/soft_image_copy.h"
#include "ui/font/text_drawing.h"
#include "ui/window/system_picture.h"

namespace {

constexpr uint32_t kTextColour = 0xFFFFFFFFu;
constexpr int kCountX = 304;
constexpr int kCountY = 14;
constexpr int kCountSize = 20;

class Lister {
 public:
  void Add(int32_t index) {
    SelTreeListed& listed = gSelTreeListed;
    // The list holds 50 entries. Later nodes are dropped, and the error is reported once per
    // listing.
    if (listed.count >= kSelTreeListCapacity) {
      if (!reported_) {
        ReportScriptError(1, Sjis("seltree: 一つの階層のノードが多すぎる"),
                          "more than " + std::to_string(kSelTreeListCapacity) +
                              " nodes on one level; the rest are not listed");
      }
      reported_ = true;
      return;
    }
    listed.nodes[static_cast<size_t>(listed.count++)] = index;
  }
  // Every node of the kind in [from, to).
  void AddKind(int32_t kind, int32_t from, int32_t to) {
    for (int32_t i = from; i < to; ++i) {
      if (gSelTreeNodes.nodes[static_cast<size_t>(i)].kind == kind) Add(i);
    }
  }

 private:
  bool reported_ = false;
};

const SelTreeNode& Node(int32_t index) {
  return gSelTreeNodes.nodes[static_cast<size_t>(index)];
}

// The picture of the chapter or node entered; nothing when the remembered place is gone.
std::string ListLevel() {
  Lister list;
  // Level 0 lists every chapter line on the picture "CP01".
  if (gSelTreeLevel == 0) {
    list.AddKind(kSelTreeChapter, 0, gSelTreeNodes.count);
    return "CP01";
  }
  const int32_t chapter = FindSelTreeChapter(gSelTreeSelection[0]);
  // When the remembered chapter is gone, the list stays empty and an empty picture name is
  // returned.
  if (chapter < 0) return {};
  const int32_t breaks = CountSelTreePageBreaks(chapter);
  // Two page breaks give 3 pages. None gives 0, which hides the page controls.
  gSelTreePageCount = breaks > 0 ? breaks + 1 : 0;
  const int32_t start = SelTreePageStart(chapter, gSelTreePage);
  if (gSelTreeLevel == 1) {
    // Level 1 lists the nodes from the page start up to the next page break or chapter.
    list.AddKind(kSelTreeNode, start, SelTreePageEnd(start));
    return Node(chapter).target;
  }
  const int32_t node = FindSelTreeNodeOnPage(start, gSelTreeSelection[1]);
  if (node < 0) return {};
  // Level 2 lists the leaves that follow the chosen node.
  list.AddKind(kSelTreeLeaf, node + 1, SelTreeLeavesEnd(node));
  return Node(node).target;
}

void DrawLine(const std::string& text, int x, int y, int size) {
  const int image = gSelTreeImages.level.image;
  // A size of 0 draws at the configured character pitch instead of a sized font.
  if (size != 0) {
    DrawSizedTextToSoftImage(text, x, y, image, kTextColour, size, size);
  } else {
    DrawTextToSoftImage(text, x, y, image, gConfig[CfgCharPitch]);
  }
}

void DrawThumbnail(const SelTreeNode& node) {
  if (node.thumbnail.empty()) return;
  const int thumbnail = LoadExpectedGraphic(node.thumbnail);
  CopySoftImage(gSelTreeImages.level.image, node.thumbnail_x, node.thumbnail_y, thumbnail);
  // The thumbnail is only needed until it is copied into the level picture.
  DeleteSoftImage(thumbnail);
}

void DrawLeafCount(const SelTreeNode& node) {
  char count[32];
  // Three reached leaves of 12 print as "[03/12]".
  std::snprintf(count, sizeof count, "[%02d/%02d]", node.reached_leaves, node.leaf_total);
  DrawSizedTextToSoftImage(count, node.x + kCountX, node.y + kCountY, gSelTreeImages.level.image,
                           kTextColour, kCountSize, kCountSize);
}

}  // namespace

void ShowSelTreeLevel(int make_graphs) {
  // Both are cleared here because ListLevel sets the page count only at levels 1 and 2.
  gSelTreePageCount = 0;
  gSelTreeListed.count = 0;
  // Going back to the chapters resets the page, so each chapter entered starts on page 0.
  if (gSelTreeLevel == 0) gSelTreePage = 0;
  LoadSelTreeBackground(ListLevel());
  DrawSelTreeTexts();
  // OpenSelTree passes 0 because it builds every graph afterwards.
  if (make_graphs != 0) {
    SelTreeImages& images = gSelTreeImages;
    for (ImagePair* pair : {&images.level, &images.lit, &images.clicked, &images.mask}) {
      RemakeGraph(*pair);
    }
  }
  HandleSelTreeHover();
}

void DrawSelTreeTexts() {
  const auto& descs = gSelTreeLayout.desc[static_cast<size_t>(gSelTreeLevel)];
  for (int32_t i = 0; i < gSelTreeListed.count; ++i) {
    const SelTreeNode& node = Node(gSelTreeListed.nodes[static_cast<size_t>(i)]);
    if (node.reached != 0) {
      // Line n of the text is placed by entry n of this level's descriptions.
      const std::vector<std::string> lines = SelTreeTextLines(node.text);
      for (size_t line = 0; line < lines.size(); ++line) {
        const SelTreeDesc& desc = descs[line];
        DrawLine(lines[line], node.x + desc.x, node.y + desc.y, desc.size);
      }
      if (gSelTreeLevel == 2) DrawThumbnail(node);
    }
    // At level 1 the leaf count is written for every listed node, reached or not.
    if (gSelTreeLevel == 1) DrawLeafCount(node);
  }
}
