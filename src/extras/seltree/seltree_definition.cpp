/*
 * Turns the upper-cased lines of the "seltree" definition into gSelTreeLayout and gSelTreeNodes.
 * Layout lines are told apart by their prefix, node lines by their leading two-byte mark, and any
 * other line is ignored. A NodeReader keeps one read's state: mark mode and the report-once flags.
 * CountSelTreeLeaves needs the nodes of a fresh read, because it adds to counts that only the read
 * resets, while SelTreeTextLines splits a node's text for drawing.
 */
#include "extras/seltree/seltree_definition.h"

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/param_text.h"
#include "core/config/screen_extent.h"
#include "script/definition_place.h"
#include "script/variables.h"

namespace {

constexpr std::string_view kLineBreak = "\\N";

int32_t KindOfMark(std::string_view line) {
  // A line shorter than one two-byte character has no mark.
  if (line.size() < 2) return 0;
  const uint16_t mark = CharCode(line, 0);
  switch (mark) {
    case 0x819C:  // "●"
      return kSelTreeChapter;
    case 0x81A3:  // "▲"
      return kSelTreePageBreak;
    case 0x819B:  // "○"
      return kSelTreeNode;
    case 0x8145:  // "・"
      return kSelTreeLeaf;
    default:
      return 0;
  }
}

void ReadExit(const std::string& line) {
  SelTreeLayout& layout = gSelTreeLayout;
  // The four corners take parameters 1 to 4.
  layout.exit_x1 = GetParamOnScreen(line, 1);
  layout.exit_y1 = GetParamOnScreen(line, 2);
  layout.exit_x2 = GetParamOnScreen(line, 3);
  layout.exit_y2 = GetParamOnScreen(line, 4);
}

void ReadPage(const std::string& line) {
  SelTreeLayout& layout = gSelTreeLayout;
  layout.left_arrow = {GetParamOnScreen(line, 1), GetParamOnScreen(line, 2)};
  layout.right_arrow = {GetParamOnScreen(line, 3), GetParamOnScreen(line, 4)};
  for (int j = 0; j < kSelTreePageButtons; ++j) {
    // Page button j takes parameters 2j+5 and 2j+6, so button 9 uses 23 and 24.
    layout.page_buttons[static_cast<size_t>(j)] = {GetParamOnScreen(line, 2 * j + 5),
                                                   GetParamOnScreen(line, 2 * j + 6)};
  }
}

// "DESC1".."DESC3" name levels 0..2; any other fifth character counts as "1".
void ReadDesc(const std::string& line) {
  const char digit = line.size() > 4 ? line[4] : '1';
  const int level = digit == '2' ? 1 : digit == '3' ? 2 : 0;
  auto& descs = gSelTreeLayout.desc[static_cast<size_t>(level)];
  for (int i = 0; i < kSelTreeTextLines; ++i) {
    descs[static_cast<size_t>(i)] = {GetParamOnScreen(line, 3 * i + 1),
                                     GetParamOnScreen(line, 3 * i + 2),
                                     HoldTextSize(GetParamNumber(line, 3 * i + 3))};
  }
}

size_t CountTextLines(std::string_view text) {
  // One more than the count of "\N"; an empty text counts as one line.
  size_t lines = 1;
  for (size_t at = FindText(text, kLineBreak); at != std::string_view::npos;
       at = FindText(text, kLineBreak, at + kLineBreak.size())) {
    ++lines;
  }
  return lines;
}

// A report that names the line of "seltree" it is about.
void Report(size_t index, const std::string& utf8, const std::string& text,
            const std::string& gloss) {
  ReportDefinitionFault("seltree", index, Sjis(utf8) + text, gloss);
}

class NodeReader {
 public:
  explicit NodeReader(bool mark) : mark_(mark) {}

  void Read(int32_t kind, std::string_view line, size_t index) {
    // Nodes past the table are dropped, with a single report for the whole read.
    if (gSelTreeNodes.count >= kSelTreeNodeCapacity) {
      ReportOnce(too_many_, index, "ノードが多すぎる: ", std::string(line),
                 "more than " + std::to_string(kSelTreeNodeCapacity) +
                     " nodes; this one and the rest are left out");
      return;
    }
    // Skips the two-byte mark that chose the kind.
    const std::string fields(line.substr(2));
    SelTreeNode& node = gSelTreeNodes.nodes[static_cast<size_t>(gSelTreeNodes.count)];
    node = {};
    node.kind = kind;
    node.reached = Reached(GetParamNumber(fields, 0), index);
    node.x = GetParamOnScreen(fields, 1);
    node.y = GetParamOnScreen(fields, 2);
    node.text = GetParam(fields, 3);
    node.target = GetParam(fields, 4);
    node.thumbnail = GetParam(fields, 5);
    node.thumbnail_x = GetParamOnScreen(fields, 6);
    node.thumbnail_y = GetParamOnScreen(fields, 7);
    // The node is still added; text past the fifth line is dropped when SelTreeTextLines splits
    // it.
    if (CountTextLines(node.text) > kSelTreeTextLines) {
      ReportOnce(too_many_lines_, index, "テキストの行が多すぎる: ", node.text,
                 "a node's text has more than " + std::to_string(kSelTreeTextLines) + " lines");
    }
    ++gSelTreeNodes.count;
  }

 private:
  // Whether the node's E flag is set (in mark mode, first set). A number outside the E flags is
  // reported here, where the line can be named, and the node is not reached.
  int32_t Reached(int32_t flag, size_t index) const {
    if (flag < 0 || flag >= kGlobalFlagCount) {
      Report(index, "変数範囲外エラー: フラグ番号 ", std::to_string(flag),
             "the node's flag is not an E flag (0.." + std::to_string(kGlobalFlagCount - 1) +
                 "); the node counts as not reached");
      return 0;
    }
    // Setting the flag before testing it makes every valid node reached in mark mode.
    if (mark_) SetGlobalFlag(flag);
    return TestGlobalFlag(flag);
  }

  static void ReportOnce(bool& reported, size_t index, const std::string& utf8,
                         const std::string& text, const std::string& gloss) {
    if (reported) return;
    reported = true;
    Report(index, utf8, text, gloss);
  }

  bool mark_;
  bool too_many_ = false;
  bool too_many_lines_ = false;
};

}  // namespace

void ReadSelTreeLines(const std::vector<std::string>& lines, bool mark) {
  // Only the text positions and the nodes are cleared; the exit and page values keep the previous
  // read's unless the file sets them again.
  for (auto& level : gSelTreeLayout.desc) level = {};
  gSelTreeNodes.count = 0;
  NodeReader nodes(mark);
  for (size_t i = 0; i < lines.size(); ++i) {
    // Matching and parameters use the upper-cased copy, so prefixes are case-insensitive.
    const std::string line = ToUpperAscii(lines[i]);
    if (line.empty()) continue;
    if (line.starts_with("EXIT:")) {
      ReadExit(line);
    } else if (line.starts_with("PAGE:")) {
      ReadPage(line);
    } else if (line.starts_with("DESC")) {
      ReadDesc(line);
    } else if (const int32_t kind = KindOfMark(line); kind != 0) {
      nodes.Read(kind, line, i);
    }
  }
}

// Each leaf is counted for the nearest earlier entry that is not a leaf, whatever its kind; leaves
// before any such entry go to entry 0. Counts are only added to, so it runs once after each read.
void CountSelTreeLeaves() {
  size_t owner = 0;
  for (int32_t i = 0; i < gSelTreeNodes.count; ++i) {
    const SelTreeNode& node = gSelTreeNodes.nodes[static_cast<size_t>(i)];
    if (node.kind != kSelTreeLeaf) {
      owner = static_cast<size_t>(i);
      continue;
    }
    SelTreeNode& owning = gSelTreeNodes.nodes[owner];
    ++owning.leaf_total;
    if (node.reached != 0) ++owning.reached_leaves;
  }
}

std::vector<std::string> SelTreeTextLines(std::string_view text) {
  // Text after the fifth line is dropped. Examples: "A\NB" gives {"A", "B"}, an empty text gives
  // one empty line, and a trailing "\N" gives an empty last line.
  std::vector<std::string> lines;
  size_t start = 0;
  while (lines.size() < kSelTreeTextLines) {
    const size_t at = FindText(text, kLineBreak, start);
    if (at == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, at - start));
    start = at + kLineBreak.size();
  }
  return lines;
}
