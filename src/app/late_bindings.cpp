#include "app/late_bindings.h"

#include "core/frame_calls.h"
#include "core/input_poll.h"
#include "core/new_game.h"
#include "core/screen_handlers.h"
#include "core/script_mode.h"
#include "core/startup_calls.h"
#include "extras/title_hooks.h"
#include "script/interpreter_calls.h"
#include "stage/image_cache.h"

namespace {

void BindTitleHooks() {
  gStartupCalls.RunTitleInitHook.Bind(RunTitleInitHook);
  gFrameCalls.TickTitleOverlay.Bind(TickTitleOverlay);
  ScreenHandlers& screens = gScreenHandlers;
  screens.ClickTitleOverlay.Bind(ClickTitleOverlay);
  screens.ReleaseTitleOverlay.Bind(ReleaseTitleOverlay);
  screens.HoverTitleOverlay.Bind(HoverTitleOverlay);
  screens.WheelTitleOverlay.Bind(WheelTitleOverlay);
  screens.CloseTitleOverlay.Bind(CloseTitleOverlay);
  screens.ClickTitleScene.Bind(ClickTitleScene);
}

}  // namespace

void BindLateCalls() {
  gInterpreterCalls.ResetSpritePositions.Bind(ResetSpritePositions);
  gInterpreterCalls.RestoreScreenState.Bind(RestoreScreenState);
  gFrameCalls.PollInput.Bind(PollInput);
  gStartupCalls.LoadImageCached.Bind(
      [](const std::string& name) { return LoadImageCached(name, nullptr, nullptr); });
  BindTitleHooks();
}
