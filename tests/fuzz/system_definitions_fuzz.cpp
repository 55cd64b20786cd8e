// "_sys_mes" and "_system" are the title's own files: whatever their lines say, the confirmation
// texts, the settings screen's rectangles, the voice filter, the volume sets, the speed options
// and the gaiji read from them stay inside their tables. The input is "_sys_mes", a NUL byte,
// then "_system"; volume-set mode is on, so the sets' rectangles are made as well.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/config/game_config.h"
#include "core/config/text_speed.h"
#include "definition_title.h"
#include "platform/soft_image.h"
#include "script/variables.h"
#include "sound/sound_volume.h"
#include "sound/voice_rules.h"
#include "ui/definitions/system_definitions.h"
#include "ui/font/gaiji.h"
#include "ui/window/quick_buttons.h"

namespace {

// What the definitions write starts as a title without them.
void StartClean() {
  for (int picture : gGaiji.pictures) DeleteSoftImage(picture);
  gGaiji = {};
  gSystemDefs = {};
  gVolumeSetDefaults = {};
  gConfig = {};
  gConfigRects = {};
  gSettings.fill(0);
  gVoiceFilterNames = {};
  gVoiceFilterX = {};
  gVoiceFilterY = {};
  gVolumeSetOfCategory = {};
  gQuickButtonType = 0;
  gQuickButtonOverlayX = 0;
  gQuickButtonOverlayY = 0;
  gVolumeSetMode = 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const definition_fuzz::DefinitionTitle title({{"\x87\x40", 8, 8}}, 320, 240);  // "①"
  const std::vector<definition_fuzz::Lines> files = definition_fuzz::SplitFiles(data, size, 2);
  title.Install({{"_sys_mes", files[0]}, {"_system", files[1]}});
  StartClean();
  LoadSystemDefinitions();
  return 0;
}
