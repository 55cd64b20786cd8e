#pragma once

#include <cstdint>

// Walks over gSelTreeNodes by the file's structure: a chapter owns the lines up to the next
// chapter, its page breaks divide them into pages, and a node owns the leaves after it. Results
// are node indices.

// The chapter numbered `chapter` among the chapters, -1 when there is none.
int32_t FindSelTreeChapter(int32_t chapter);
// The index after a chapter's last line.
int32_t SelTreeChapterEnd(int32_t chapter_index);
int32_t CountSelTreePageBreaks(int32_t chapter_index);
// The most pages a chapter has: its page breaks plus 1, or 0 when no chapter has a page break.
int32_t SelTreeMostPages();
// Where page `page` of the chapter starts: after its page-th page break, or at the chapter's end
// when it has fewer (such a page lists nothing).
int32_t SelTreePageStart(int32_t chapter_index, int32_t page);
// The index after the last line of the page that starts at `start`.
int32_t SelTreePageEnd(int32_t start);
// Node number `node` among the nodes of the page that starts at `start`, -1 when there is none.
int32_t FindSelTreeNodeOnPage(int32_t start, int32_t node);
// The index after the last leaf of a node.
int32_t SelTreeLeavesEnd(int32_t node_index);
