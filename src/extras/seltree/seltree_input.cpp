/*
 * Turns the mouse position into a hover code and turns clicks into moves through the tree. The
 * hover is searched in a fixed order: listed nodes, then the exit rectangle, then the page
 * controls. A click acts on the stored hover: exit or the right button goes up a level, page
 * buttons and arrows change the page and relist, and a node either descends one level or, at the
 * leaf level, starts a replay. Every change of level or page goes through ShowSelTreeLevel, which
 * relists the nodes and takes the hover again.
 */
#include <string>

#include "common/sjis.h"
#include "common/window_menu_names.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/input/input_globals.h"
#include "extras/replay_origin.h"
#include "extras/seltree/seltree_screen.h"
#include "platform/window_menu.h"
#include "script/script_jumps.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/music.h"
#include "stage/layers/background_layer.h"
#include "ui/backlog/backlog.h"
#include "ui/screens/window_menu_states.h"

namespace {

constexpr int kRightButton = 2;
constexpr int kSilenceMusic = -500;
constexpr int kBlackTransition = 3;

// The rectangle is half-open: x to x + width - 1 hit, x + width does not. A width of 0 never hits.
bool Inside(int32_t x, int32_t y, int32_t width, int32_t height) {
  return gMouseX >= x && gMouseX < x + width && gMouseY >= y && gMouseY < y + height;
}

bool InsideAt(const SelTreePoint& at, int32_t width, int32_t height) {
  return Inside(at.x, at.y, width, height);
}

int32_t ListedNodeUnderMouse() {
  const SelTreeImages& images = gSelTreeImages;
  for (int32_t i = 0; i < gSelTreeListed.count; ++i) {
    const SelTreeNode& node =
        gSelTreeNodes.nodes[static_cast<size_t>(gSelTreeListed.nodes[static_cast<size_t>(i)])];
    // Only reached nodes can be hovered, so an unreached node can never be clicked. The code is
    // position + 1, which keeps 0 for nothing.
    if (node.reached != 0 && Inside(node.x, node.y, images.node_width, images.node_height)) {
      return i + 1;
    }
  }
  return 0;
}

int32_t PageControlUnderMouse() {
  const SelTreeLayout& layout = gSelTreeLayout;
  const SelTreeImages& images = gSelTreeImages;
  if (InsideAt(layout.left_arrow, images.arrow_width, images.arrow_height))
    return kSelTreeHoverLeftArrow;
  if (InsideAt(layout.right_arrow, images.arrow_width, images.arrow_height))
    return kSelTreeHoverRightArrow;
  for (int j = 0; j < kSelTreePageButtons; ++j) {
    if (InsideAt(layout.page_buttons[static_cast<size_t>(j)], images.page_width,
                 images.page_height)) {
      return kSelTreeHoverFirstPage + j;
    }
  }
  return 0;
}

int32_t HoverCode() {
  // A mouse outside the screen hovers nothing.
  if (gMouseX < 0 || gMouseY < 0 || gMouseX >= gScreenWidth || gMouseY >= gScreenHeight) return 0;
  // Nodes are tested before the exit, so a node overlapping the exit area wins.
  if (const int32_t node = ListedNodeUnderMouse(); node != 0) return node;
  const SelTreeLayout& layout = gSelTreeLayout;
  if (gMouseX >= layout.exit_x1 && gMouseX < layout.exit_x2 && gMouseY >= layout.exit_y1 &&
      gMouseY < layout.exit_y2) {
    return kSelTreeHoverExit;
  }
  return gSelTreePageCount != 0 ? PageControlUnderMouse() : 0;
}

void GoUp() {
  if (gSelTreeLevel == 0) {
    CloseSelTree();
    return;
  }
  --gSelTreeLevel;
  ShowSelTreeLevel(1);
}

void PreviousPage() {
  // The arrows wrap: with 3 pages, left from page 0 goes to page 2.
  gSelTreePage = gSelTreePage > 0 ? gSelTreePage - 1 : gSelTreePageCount - 1;
  ShowSelTreeLevel(1);
}

void NextPage() {
  // Right from the last page goes back to page 0.
  gSelTreePage = gSelTreePage + 1 < gSelTreePageCount ? gSelTreePage + 1 : 0;
  ShowSelTreeLevel(1);
}

// The leaf's scene runs as a call from the script that opened the tree, so that its end at depth 1
// ends the replay and brings the tree back.
void StartReplay(const SelTreeNode& leaf) {
  // Level 2 with the current selection and page lets "CONTINUE" reopen the tree on this leaf's
  // list.
  SelTreeReturn& back = gSelTreeReturn;
  back.level = 2;
  back.selection = gSelTreeSelection;
  back.page = gSelTreePage;
  // The target is "script.label" split at the first '.': "A01.L3" gives script "A01" and label
  // "L3". Without a dot, substr(0, npos) keeps the whole target as the script and the label stays
  // empty.
  const size_t dot = FindAsciiByte(leaf.target, '.');
  const std::string script = leaf.target.substr(0, dot);
  const std::string label = dot == std::string::npos ? std::string() : leaf.target.substr(dot + 1);
  // When the script does not load, the tree stays open and nothing below runs.
  if (JumpToScript(script, true) != 0) return;

  CloseSelTree();
  ClearBacklog();
  PlayBgm(kSilenceMusic);
  gSystemVariables[SysPlayState] = kReplay;
  gReplayOrigin = ReplayOrigin::kTree;
  gSystemVariables[SysWindowVisible] = 0;
  // The label jump needs the script just loaded.
  if (!label.empty()) JumpToLabel(label);
  LoadBackground("S000", kBlackTransition);
  // In window mode the menu gets the item for ending the recollection.
  if (gScreenMode == kWindowMode) {
    const WindowMenuNames& names = WindowMenuItemNames();
    AddMenuItem_Name(names.end, names.end_recollection);
  }
  gSystemVariables[SysSaveControl] = 2;
  UpdateMenuItemStates(kMenuReplay);
}

}  // namespace

void HandleSelTreeHover() {
  gSelTreeHover = HoverCode();
}

void HandleSelTreeClick(int buttons) {
  const int32_t hover = gSelTreeHover;
  // The right button goes up whatever is under the mouse.
  if (hover == kSelTreeHoverExit || (buttons & kRightButton) != 0) return GoUp();
  if (hover >= kSelTreeHoverFirstPage && hover < kSelTreeHoverFirstPage + kSelTreePageButtons) {
    gSelTreePage = hover - kSelTreeHoverFirstPage;
    ShowSelTreeLevel(1);
    return;
  }
  if (hover == kSelTreeHoverLeftArrow) return PreviousPage();
  if (hover == kSelTreeHoverRightArrow) return NextPage();
  // Hover 0, or any code outside the list, does nothing.
  if (hover < 1 || hover > gSelTreeListed.count) return;
  const int32_t place = hover - 1;
  // At levels 0 and 1 the clicked position is remembered for that level and the next level is
  // listed.
  if (gSelTreeLevel < 2) {
    gSelTreeSelection[static_cast<size_t>(gSelTreeLevel)] = place;
    ++gSelTreeLevel;
    ShowSelTreeLevel(1);
    return;
  }
  StartReplay(
      gSelTreeNodes.nodes[static_cast<size_t>(gSelTreeListed.nodes[static_cast<size_t>(place)])]);
}

// A release does nothing on this screen.
void HandleSelTreeRelease() {}
