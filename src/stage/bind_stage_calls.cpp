#include "stage/bind_stage_calls.h"

#include <string>

#include "core/stage_calls.h"
#include "stage/effect_hold.h"
#include "stage/image_cache.h"
#include "stage/screen_transition.h"

void BindStageCalls() {
  gStageCalls.LoadImageCached.Bind(
      [](const std::string& name) { return LoadImageCached(name, nullptr, nullptr); });
  gStageCalls.CancelTransition.Bind(EndTransition);
  gStageCalls.SettleEffectRunning.Bind(SettleEffectRunning);
}
