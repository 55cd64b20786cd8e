/*
 * Moves play between a view page and a replayed scene. StartSceneReplay saves the block nesting,
 * marks the play state as a replay from the page and jumps into the chosen script. ReturnToView
 * undoes the replay through EndReplay. It then either continues the selection tree or restores the
 * saved script, block nesting and pc before reopening the page that was showing.
 */
#include "extras/view/scene_replay.h"

#include "common/message_state.h"
#include "common/routing.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "common/window_menu_names.h"
#include "core/archive/searched_archives.h"
#include "core/config/registry_settings.h"
#include "core/loop/script_mode.h"
#include "extras/replay_origin.h"
#include "extras/seltree/seltree_screen.h"
#include "extras/view/view_screen.h"
#include "platform/window_menu.h"
#include "script/call_stack.h"
#include "script/interpreter.h"
#include "script/script_jumps.h"
#include "script/script_loader.h"
#include "script/script_slots.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/music.h"
#include "stage/layers/background_layer.h"
#include "stage/layers/standing_sprites.h"
#include "ui/backlog/backlog.h"

namespace {

constexpr int kStopMusicForNextPage = -500;
constexpr int kBlankFadeIn = 3;

// ReturnToView's first steps, for both origins.
void EndReplay() {
  gCallDepth = 0;
  ReturnToScriptMode();
  gSystemVariables[SysPlayState] = 0;
  LoadBackground("S000", -1);
  ClearSprites(1);
  gSkipMode = 0;
  gReadSkip = 0;
  gSystemVariables[SysSkipCopy] = 0;
}

}  // namespace

void StartSceneReplay(const std::string& script_text) {
  size_t dot = script_text.find('.');
  // Only the first "." splits: "SC01.LB2" plays script SC01 from label LB2. With no dot, substr
  // keeps the whole text and no label jump happens.
  std::string script = script_text.substr(0, dot);
  if (!ScriptExists(script)) {
    ReportScriptError(
        1, Sjis("回想: スクリプト(") + script + Sjis(")がない"),
        "scene replay: script " + ToUpperAscii(script) + " not found" + ScriptArchivesSearched());
    // Returns before the backlog, music or view are touched.
    return;
  }
  ClearBacklog();
  PlayBgm(kStopMusicForNextPage);
  LeaveView();
  gSystemVariables[SysPlayState] = kReplay;
  // Only the block nesting is saved here; the script and pc fields of gViewReturnPoint are not
  // written by this function.
  gViewReturnPoint.block_nest = gBlockNest;
  gSystemVariables[SysWindowVisible] = 0;
  gReplayOrigin = ReplayOrigin::kPage;
  JumpToScript(script, true);
  if (dot != std::string::npos) JumpToLabel(script_text.substr(dot + 1));
  LoadBackground("S000", kBlankFadeIn);
  if (gScreenMode == kWindowMode) {
    const WindowMenuNames& items = WindowMenuItemNames();
    AddMenuItem_Name(items.end, items.end_recollection);
  }
}

void ReturnToView() {
  // The origin is read before it is reset to kNone, because it decides where play goes next.
  ReplayOrigin origin = gReplayOrigin;
  EndReplay();
  gReplayOrigin = ReplayOrigin::kNone;
  if (origin == ReplayOrigin::kTree) {
    OpenSelTree("CONTINUE");
    return;
  }
  // The saved pc is written after JumpToScript, so it, and not wherever the jump leaves slot 0,
  // decides where the script resumes.
  JumpToScript(gViewReturnPoint.script, false);
  gBlockNest = gViewReturnPoint.block_nest;
  gScriptSlots[0].pc = gViewReturnPoint.pc;
  gWaitState = kWaitNone;
  gSystemVariables[SysWindowVisible] = 0;
  OpenView(gViewPage.view);
}
