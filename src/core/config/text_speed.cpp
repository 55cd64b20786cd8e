/*
 * Derives the message reveal speed from the player settings.
 */
#include "core/config/text_speed.h"

#include <algorithm>

#include "core/config/game_config.h"
#include "script/system_cells.h"
#include "script/variables.h"

void UpdateTextSpeed() {
  if (gConfigRects[kTextSpeedSliderItem].type == 0) {
    gTextSpeed = gSettings[SettingTextSpeedAlt] != 0 ? 255 : 180;
    return;
  }
  gTextSpeed = gSettings[SettingTextSpeed];
  // The count is capped at the array's size; for example, count 3 with setting 7 picks values[2].
  int32_t count = std::min<int32_t>(gTextSpeedOptions.count, gTextSpeedOptions.values.size());
  if (count > 0) {
    gTextSpeed =
        gTextSpeedOptions.values[static_cast<size_t>(std::clamp(gTextSpeed, 0, count - 1))];
  }
}
