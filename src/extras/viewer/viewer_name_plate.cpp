#include "extras/viewer/viewer_name_plate.h"

#include "common/message_state.h"
#include "core/config/game_config.h"
#include "extras/viewer/character_viewer_state.h"
#include "platform/soft_image.h"
#include "ui/font/text_drawing.h"
#include "ui/window/system_picture.h"

void DrawViewerNamePlate(const std::string& name, uint32_t colour) {
  ImagePair& canvas = gCharacterViewer.images[kCvNameCanvas];
  FillSoftImage(canvas.image, 0, 0, 0, 0);
  if (name.empty()) {
    gNamePlateState = 0;
  } else {
    int pitch = gConfig[CfgCharPitch];
    int x = 0;
    if (gConfig[CfgCentreSpeakerName]) {
      x = gConfig[CfgNameImageWidth] / 2 - static_cast<int>(name.size()) * pitch / 4 - pitch / 2;
    }
    DrawColoredTextToSoftImage(name, x, 0, colour, canvas.image, pitch);
    gNamePlateState = 1;
  }
  // Remade for an empty name too, so a cleared canvas never shows the previous name.
  RemakeGraph(canvas);
}
