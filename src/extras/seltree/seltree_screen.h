#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/image_pair.h"
#include "extras/seltree/seltree_definition.h"

// The selection tree's screen (scene 9): one level of the tree on its level picture, the nodes'
// texts written into it, reached nodes lit under the mouse and unreached ones covered, an exit
// button and, when the chapter has pages, page arrows and page buttons. A leaf starts a replay of
// its scene, which comes back to the tree.

inline constexpr int kSelTreeListCapacity = 50;

// gSelTreeHover: 0 nothing, 1..n listed node n - 1, and the buttons.
inline constexpr int32_t kSelTreeHoverExit = 100;
inline constexpr int32_t kSelTreeHoverLeftArrow = 101;
inline constexpr int32_t kSelTreeHoverRightArrow = 102;
inline constexpr int32_t kSelTreeHoverFirstPage = 103;

// 0 chapters, 1 the nodes of a chapter's page, 2 the leaves of a node.
inline int32_t gSelTreeLevel = 0;
// [0] the chapter among the chapters, [1] the node among its page's nodes.
inline std::array<int32_t, kSelTreeLevels> gSelTreeSelection{};
inline int32_t gSelTreePage = 0;
// The chosen chapter's page breaks plus 1, or 0 when it has none.
inline int32_t gSelTreePageCount = 0;

struct SelTreeListed {
  std::array<int32_t, kSelTreeListCapacity> nodes{};  // indices into gSelTreeNodes
  int32_t count = 0;
};
inline SelTreeListed gSelTreeListed;
inline int32_t gSelTreeHover = 0;

struct SelTreeImages {
  // The level picture and its companions "_ONM" (hover), "_CLICK" (kept, not drawn) and "_MASK"
  // (the cover of unreached nodes, whose size is every node's hit size).
  ImagePair level;
  ImagePair lit;
  ImagePair clicked;
  ImagePair mask;
  int32_t node_width = 0;
  int32_t node_height = 0;
  ImagePair exit;
  ImagePair exit_lit;
  ImagePair exit_clicked;
  ImagePair left;
  ImagePair left_lit;
  ImagePair right;
  ImagePair right_lit;
  // The size of "PG_L", the hit size of both arrows.
  int32_t arrow_width = 0;
  int32_t arrow_height = 0;
  std::array<ImagePair, kSelTreePageButtons> pages{};
  std::array<ImagePair, kSelTreePageButtons> pages_lit{};
  // The size of the first page button, every page button's hit size.
  int32_t page_width = 0;
  int32_t page_height = 0;
};
inline SelTreeImages gSelTreeImages;

// SELTREE: "" opens the tree and remembers where the script is; "CONTINUE" goes back there and
// reopens the tree where the last replay left it; "FULL" marks every node reached and shows
// nothing. Without a "seltree" file the tree does not open.
void OpenSelTree(const std::string& argument);

// Lists the current level's nodes and makes its picture with their texts; with make_graphs the
// level's graphs too. The hover is taken again for the new list.
void ShowSelTreeLevel(int make_graphs);
// The four level pictures from `name`, the old ones released.
void LoadSelTreeBackground(const std::string& name);
void DrawSelTreeTexts();
// The exit and page pictures, any held before released.
void LoadSelTreeButtons();
// Every picture of the screen released.
void ReleaseSelTreeImages();

void DrawSelTree();
void HandleSelTreeHover();
void HandleSelTreeClick(int buttons);
void HandleSelTreeRelease();
// Leaves the tree for scene 1 and releases every picture it held.
void CloseSelTree();
void BuildSelTreeGraphs();
