#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The selection tree as the definition file "seltree" describes it: chapters, page breaks, nodes
// and leaves in file order (the order is the structure), each reached when its E flag is set, and
// where the screen puts its exit button, page arrows, page buttons and node texts.

inline constexpr int kSelTreeNodeCapacity = 700;
inline constexpr int kSelTreeLevels = 3;
inline constexpr int kSelTreeTextLines = 5;
inline constexpr int kSelTreePageButtons = 10;

enum SelTreeKind : int32_t {
  kSelTreeChapter = 1,
  kSelTreePageBreak = 2,
  kSelTreeNode = 3,
  kSelTreeLeaf = 4,
};

struct SelTreeNode {
  int32_t kind = 0;
  int32_t reached = 0;  // the E flag's state when the file was read
  int32_t x = 0;
  int32_t y = 0;
  std::string text;       // up to five lines separated by "\N"
  std::string target;     // a picture for chapters and nodes; "SCRIPT" or "SCRIPT.LABEL" for leaves
  std::string thumbnail;  // a leaf's picture, copied into the level picture
  int32_t thumbnail_x = 0;
  int32_t thumbnail_y = 0;
  int32_t leaf_total = 0;
  int32_t reached_leaves = 0;
};

struct SelTreeNodes {
  std::array<SelTreeNode, kSelTreeNodeCapacity> nodes;
  int32_t count = 0;
};
inline SelTreeNodes gSelTreeNodes;

struct SelTreePoint {
  int32_t x = 0;
  int32_t y = 0;
};

// Where line i of a node's text goes at a level, and its size (0: the message font's own).
struct SelTreeDesc {
  int32_t x = 0;
  int32_t y = 0;
  int32_t size = 0;
};

struct SelTreeLayout {
  // Drawn at (x1, y1), hit when x1 <= x < x2 and y1 <= y < y2.
  int32_t exit_x1 = 0;
  int32_t exit_y1 = 0;
  int32_t exit_x2 = 0;
  int32_t exit_y2 = 0;
  SelTreePoint left_arrow;
  SelTreePoint right_arrow;
  std::array<SelTreePoint, kSelTreePageButtons> page_buttons{};
  std::array<std::array<SelTreeDesc, kSelTreeTextLines>, kSelTreeLevels> desc{};
};
inline SelTreeLayout gSelTreeLayout;

// Where the script goes on after a replay (taken by SELTREE with an empty argument; no script
// name until then) and where the tree reopens (taken when a leaf starts its replay).
struct SelTreeReturn {
  std::string script;
  int32_t block_nest = 0;
  int32_t pc = 0;
  int32_t level = 0;
  std::array<int32_t, kSelTreeLevels> selection{};
  int32_t page = 0;
};
inline SelTreeReturn gSelTreeReturn;

// Reads the file's lines (slot 1's strings), upper-cased, into gSelTreeNodes and gSelTreeLayout;
// in mark mode every node's flag is set first. Reports name the file and the source line: a flag
// number outside the E flags (the node is not reached), and, once each, node lines past the table
// and text lines past five, which are left out. Positions are held to what a screen can show.
void ReadSelTreeLines(const std::vector<std::string>& lines, bool mark);
// Each node's leaf total and reached leaves, from the leaves that follow it.
void CountSelTreeLeaves();
// A node's text split at "\N" (only where a character starts), at most five lines.
std::vector<std::string> SelTreeTextLines(std::string_view text);
