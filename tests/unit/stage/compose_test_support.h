#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../platform/graphics/draw_test_support.h"
#include "common/message_state.h"
#include "common/message_window.h"
#include "common/moving_pictures.h"
#include "common/routing.h"
#include "common/screen_origin.h"
#include "core/config/game_config.h"
#include "core/extras_calls.h"
#include "core/loop/frame_clock.h"
#include "core/stage_calls.h"
#include "core/ui_calls.h"
#include "platform/draw.h"
#include "platform/graph.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/drawing/graphics_rebuild.h"
#include "stage/images/device_probe.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/shake_state.h"
#include "stage/manpu/manpu_drawing.h"
#include "stage/movies/frame_animation.h"
#include "stage/movies/movie_background.h"
#include "stage/transitions/screen_transition.h"

// The frame composition over a small game screen: layer records filled directly, every upward
// call recorded by name in the order it was made.

inline std::vector<std::string> gComposeCalls;

inline void RecordCall(const std::string& call) {
  gComposeCalls.push_back(call);
}

inline void RecordEveryDrawCall() {
  gComposeCalls.clear();
  gStepFrameAnimationTestHook = [] {
    RecordCall("StepFrameAnimation");
    return true;
  };
  gRestartStoppedMovieTestHook = [] { RecordCall("RestartStoppedMovie"); };
  gDrawManpusTestHook = [](int layer) { RecordCall("DrawManpus " + std::to_string(layer)); };
  gRebuildGraphicsTestHook = [](int mode) {
    RecordCall("RebuildGraphics " + std::to_string(mode));
  };
  gUiCalls.ClickMapHasBaseImage.Bind([] { return false; });
  gUiCalls.DrawMessageText.Bind(
      [](int alpha) { RecordCall("DrawMessageText " + std::to_string(alpha)); });
  gUiCalls.DrawQuickButtons.Bind(
      [](int offset) { RecordCall("DrawQuickButtons " + std::to_string(offset)); });
  gUiCalls.DrawClickMap.Bind([] { RecordCall("DrawClickMap"); });
  gUiCalls.DrawChoices.Bind([] { RecordCall("DrawChoices"); });
  gUiCalls.DrawBacklogList.Bind([] { RecordCall("DrawBacklogList"); });
  gUiCalls.DrawConfigScreen.Bind([] { RecordCall("DrawConfigScreen"); });
  gUiCalls.DrawSaveLoadScreen.Bind([] { RecordCall("DrawSaveLoadScreen"); });
  gUiCalls.DrawConfirmDialog.Bind([] { RecordCall("DrawConfirmDialog"); });
  gUiCalls.DrawSystemPopup.Bind([] { RecordCall("DrawSystemPopup"); });
  gExtrasCalls.DrawBattle.Bind([] { RecordCall("DrawBattle"); });
  gExtrasCalls.DrawView.Bind([] { RecordCall("DrawView"); });
  gExtrasCalls.DrawStaffRoll.Bind([] { RecordCall("DrawStaffRoll"); });
  gExtrasCalls.DrawSelTree.Bind([] { RecordCall("DrawSelTree"); });
  gExtrasCalls.DrawTitleScene.Bind([] { RecordCall("DrawTitleScene"); });
  gExtrasCalls.DrawTitleOverlay.Bind([] { RecordCall("DrawTitleOverlay"); });
  gExtrasCalls.RunAfterMessageWindowHook.Bind([] { RecordCall("RunAfterMessageWindowHook"); });
}

inline int SolidGraph(int width, int height, uint32_t colour) {
  return MakeGraphOfPixels(width, height, [colour](int, int) { return colour; });
}

// A game screen of width x height at the origin, the back buffer the display around it, the
// script scene with no effect, window or layer, and a valid device probe.
inline void SetUpComposition(int width, int height, int origin_x = 0, int origin_y = 0) {
  gScreenWidth = width;
  gScreenHeight = height;
  gScreenOriginX = origin_x;
  gScreenOriginY = origin_y;
  gDisplayWidth = width + 2 * origin_x;
  gDisplayHeight = height + 2 * origin_y;
  ResizeBackBuffer(gDisplayWidth, gDisplayHeight);
  ClearDrawScreen();
  gSystemVariables = {};
  gSettings = {};
  gConfig = {};
  gSceneMode = kSceneScript;
  gOverlayScreen = kOverlayNone;
  gDeviceProbeGraph = MakeGraph(1, 1, 0);
}

// The message window of kind 0 at (x, y), shown at full alpha.
inline void ShowWindow(int x, int y, int graph) {
  gSystemVariables[SysWindowX] = x;
  gSystemVariables[SysWindowY] = y;
  gSystemVariables[SysWindowVisible] = 1;
  gSettings[SettingWindowAlpha] = 255;
  gTextWindowImages.window.graph = graph;
}

// Script object k at (x, y) in layer key, opaque.
inline void PlaceObject(int k, int key, int x, int y, int graph) {
  ObjectCell(k, ObjectLayerKey) = key;
  ObjectCell(k, ObjectX) = x;
  ObjectCell(k, ObjectY) = y;
  ObjectCell(k, ObjectAlpha) = 255;
  gObjects[k].picture.graph = graph;
}

// A base picture in cache entry `entry` shown by standing position `position` at (x, y).
inline void StandCharacter(int position, int entry, int x, int y, int graph) {
  gSpriteCaches.bases[entry].graph = graph;
  gSpriteCaches.bases[entry].name = "CHARA" + std::to_string(entry);
  SpriteSlot& slot = gSpriteSlots[position];
  slot.images[0] = entry;
  slot.image_count = 1;
  slot.left_x = x;
  slot.top_y = y;
  gSystemVariables[SysSpriteMotionAlpha + position] = 255 << 8;
}
