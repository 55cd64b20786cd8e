/*
 * Walks the flat node array by the structure of the file. A chapter line owns the lines up to the
 * next chapter line, page-break lines cut those lines into pages, and a node owns the leaf lines
 * that follow it directly. Every search moves forward by index with NextOf. A search that finds
 * nothing ends at the node count, or returns -1 where a position is asked for.
 */
#include "extras/seltree/seltree_walk.h"

#include <algorithm>

#include "extras/seltree/seltree_definition.h"

namespace {

int32_t KindAt(int32_t index) {
  return gSelTreeNodes.nodes[static_cast<size_t>(index)].kind;
}

// The first index from `from` whose kind is one of the two, or the node count.
int32_t NextOf(int32_t from, int32_t kind, int32_t other_kind) {
  int32_t i = from;
  while (i < gSelTreeNodes.count && KindAt(i) != kind && KindAt(i) != other_kind) ++i;
  return i;
}

}  // namespace

int32_t FindSelTreeChapter(int32_t chapter) {
  int32_t seen = 0;
  for (int32_t i = 0; i < gSelTreeNodes.count; ++i) {
    if (KindAt(i) != kSelTreeChapter) continue;
    // Chapter numbers count chapter lines only: chapter 2 is the third chapter line.
    if (seen++ == chapter) return i;
  }
  return -1;
}

int32_t SelTreeChapterEnd(int32_t chapter_index) {
  // Passing the same kind twice makes NextOf stop only at the next chapter.
  return NextOf(chapter_index + 1, kSelTreeChapter, kSelTreeChapter);
}

int32_t CountSelTreePageBreaks(int32_t chapter_index) {
  const int32_t end = SelTreeChapterEnd(chapter_index);
  int32_t breaks = 0;
  for (int32_t i = chapter_index + 1; i < end; ++i) {
    if (KindAt(i) == kSelTreePageBreak) ++breaks;
  }
  return breaks;
}

int32_t SelTreeMostPages() {
  int32_t breaks = 0;
  for (int32_t i = 0; i < gSelTreeNodes.count; ++i) {
    if (KindAt(i) == kSelTreeChapter) breaks = std::max(breaks, CountSelTreePageBreaks(i));
  }
  // A largest break count of 2 gives 3 pages.
  return breaks > 0 ? breaks + 1 : 0;
}

int32_t SelTreePageStart(int32_t chapter_index, int32_t page) {
  const int32_t end = SelTreeChapterEnd(chapter_index);
  int32_t i = chapter_index + 1;
  // Each pass moves past the next page break. For a chapter at 10 with a break at 14, page 1
  // starts at 15.
  for (int32_t passed = 0; passed < page; ++passed) {
    i = NextOf(i, kSelTreePageBreak, kSelTreeChapter);
    // NextOf stops at a chapter line or the node count, both at or after the end, so a missing
    // page starts at the end and lists nothing.
    if (i >= end) return end;
    ++i;
  }
  return i;
}

int32_t SelTreePageEnd(int32_t start) {
  return NextOf(start, kSelTreeChapter, kSelTreePageBreak);
}

int32_t FindSelTreeNodeOnPage(int32_t start, int32_t node) {
  const int32_t end = SelTreePageEnd(start);
  int32_t seen = 0;
  for (int32_t i = start; i < end; ++i) {
    if (KindAt(i) != kSelTreeNode) continue;
    if (seen++ == node) return i;
  }
  return -1;
}

int32_t SelTreeLeavesEnd(int32_t node_index) {
  int32_t i = node_index + 1;
  while (i < gSelTreeNodes.count && KindAt(i) == kSelTreeLeaf) ++i;
  return i;
}
