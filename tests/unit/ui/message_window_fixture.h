#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../stage/image_cache_fixture.h"
#include "common/message_state.h"
#include "common/message_window.h"
#include "common/routing.h"
#include "core/config/game_config.h"
#include "core/extras_calls.h"
#include "core/ui_calls.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/backlog/backlog_list.h"
#include "ui/save/save_rings.h"
#include "ui/screens/save_screen.h"
#include "ui/window/quick_buttons.h"

// A title whose graphic archive holds the given pictures, in the script scene with the window
// shown. The screens the quick buttons open are recorded by name (with their arguments); the
// confirmation dialog, the save/load screen and the backlog list open for real.
class MessageWindowTest : public ImageCacheTest {
 protected:
  void StartWindow(const std::vector<FlatPicture>& pictures) {
    Start(pictures);
    gSceneMode = kSceneScript;
    gSystemVariables[SysWindowVisible] = 1;
    gSystemVariables[SysPlayState] = 1;
    opened().clear();
    quick_save_saves() = true;
    gUiCalls.OpenConfigScreen.Bind(
        [](int no_transition) { opened().push_back("config " + std::to_string(no_transition)); });
    gQuickSaveTestHook = [] {
      opened().push_back("quick save");
      return quick_save_saves();
    };
    gQuickLoadTestHook = [] { opened().push_back("quick load"); };
    gExtrasCalls.RunTitleSystemAction.Bind([] { opened().push_back("title action"); });
  }

  // The backlog list, when an action opened it, is noted and closed again.
  static void NoteBacklogList() {
    if (gOverlayScreen != kOverlayBacklogList) return;
    opened().push_back("backlog");
    CloseBacklogList();
  }

  // The save/load screen, when an action opened it, is noted by its mode and closed again.
  static void NoteSaveScreen() {
    if (gOverlayScreen != kOverlaySaveLoad) return;
    opened().push_back("save/load " + std::to_string(gSaveScreen.mode));
    CloseSaveLoadScreen();
  }

  static std::vector<std::string>& opened() {
    static std::vector<std::string> names;
    return names;
  }
  static bool& quick_save_saves() {
    static bool saves = true;
    return saves;
  }
};
