/*
 * Runs the SELTREE command and leaves the tree screen. Opening first remembers the script position
 * or, for "CONTINUE", jumps back to it. It then loads the "seltree" definition into slot 1 and
 * reads its lines. "FULL" stops there. Otherwise the leaves are counted, the pictures are loaded
 * and their graphs built, level 0 is shown or the remembered place is reopened, and the scene,
 * menu, music and transition switch to the tree. CloseSelTree reverses the scene switch and
 * releases the pictures.
 */
#include <string>

#include "common/message_state.h"
#include "common/routing.h"
#include "extras/seltree/seltree_screen.h"
#include "extras/seltree/seltree_walk.h"
#include "script/interpreter.h"
#include "script/script_jumps.h"
#include "script/script_loader.h"
#include "script/script_slots.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/loop_sounds.h"
#include "sound/music.h"
#include "stage/drawing/graphics_rebuild.h"
#include "stage/transitions/screen_transition.h"
#include "ui/message/message_clear.h"
#include "ui/screens/window_menu_states.h"

namespace {

constexpr int kDefinitionSlot = 1;
constexpr int kTreeMusic = 35;
constexpr int kTreeTransition = 2;

void RememberScriptPosition() {
  const ScriptSlot& main = gScriptSlots[0];
  gSelTreeReturn.script = main.name;
  gSelTreeReturn.block_nest = gBlockNest;
  gSelTreeReturn.pc = main.pc;
}

// A script that no longer loads keeps the current one where it is: the remembered pc is not its.
void GoBackToScriptPosition() {
  const SelTreeReturn& back = gSelTreeReturn;
  // When the script fails to load, the block nest and pc are left alone.
  if (JumpToScript(back.script, false) != 0) return;
  gBlockNest = back.block_nest;
  gScriptSlots[0].pc = back.pc;
}

// The remembered chapter, its page and (at level 2) its node are in the file as read now.
bool RememberedPlaceExists() {
  const SelTreeReturn& back = gSelTreeReturn;
  // Level 0 always exists.
  if (back.level == 0) return true;
  const int32_t chapter = FindSelTreeChapter(back.selection[0]);
  // A chapter has its page breaks plus 1 pages, so the highest valid page number equals the break
  // count.
  if (chapter < 0 || back.page < 0 || back.page > CountSelTreePageBreaks(chapter)) return false;
  if (back.level == 1) return true;
  return FindSelTreeNodeOnPage(SelTreePageStart(chapter, back.page), back.selection[1]) >= 0;
}

void ReopenAtRememberedPlace() {
  const bool exists = RememberedPlaceExists();
  gSelTreeLevel = exists ? gSelTreeReturn.level : 0;
  // A place that is gone falls back to the chapter list with nothing selected.
  gSelTreeSelection = exists ? gSelTreeReturn.selection : std::array<int32_t, kSelTreeLevels>{};
  gSelTreePage = exists ? gSelTreeReturn.page : 0;
  ShowSelTreeLevel(1);
}

}  // namespace

void OpenSelTree(const std::string& argument) {
  const bool mark = argument == "FULL";
  // "CONTINUE" with no remembered script remembers the current position, as "" does.
  const bool reopen = argument == "CONTINUE" && !gSelTreeReturn.script.empty();
  if (reopen) {
    GoBackToScriptPosition();
  } else if (!mark) {
    RememberScriptPosition();
  }
  // Without the definition file the tree does not open.
  if (LoadScript("seltree", kDefinitionSlot) != 0) return;
  gSelTreeListed.count = 0;
  ReadSelTreeLines(gScriptSlots[kDefinitionSlot].strings, mark);
  if (mark) return;
  CountSelTreeLeaves();

  ReleaseSelTreeImages();
  gSelTreeLevel = 0;
  // The level picture's graphs are left to BuildSelTreeGraphs, which builds every picture's graph
  // at once.
  ShowSelTreeLevel(0);
  LoadSelTreeButtons();
  BuildSelTreeGraphs();
  // Reopening comes after the graphs exist, and it remakes the level graphs for the new level.
  if (argument == "CONTINUE") ReopenAtRememberedPlace();

  gSystemVariables[SysSaveControl] = 1;
  UpdateMenuItemStates(kMenuSelectionTree);
  HandleSelTreeHover();
  ClearMessage();
  gSelTreeHover = 0;
  gSceneMode = kSceneSelTree;
  PlayOwnBgm(kTreeMusic);
  StartTransition(kTreeTransition);
}

void CloseSelTree() {
  RebuildGraphics(0);
  // Skip mode is kept only when the setting asks for it.
  if (gSettings[SettingKeepSkip] == 0) gSkipMode = 0;
  StopLoopSound(0);
  ReleaseSelTreeImages();
  gSceneMode = kSceneScript;
  gSelTreeHover = 0;
  UpdateMenuItemStates(kMenuNormalPlay);
  StartTransition(kTreeTransition);
}
