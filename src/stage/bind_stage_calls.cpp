#include "stage/bind_stage_calls.h"

#include <string>

#include "core/stage_calls.h"
#include "stage/image_cache.h"

void BindStageCalls() {
  gStageCalls.LoadImageCached.Bind(
      [](const std::string& name) { return LoadImageCached(name, nullptr, nullptr); });
}
