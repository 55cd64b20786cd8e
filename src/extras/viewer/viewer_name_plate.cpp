#include "extras/viewer/viewer_name_plate.h"

#include "common/message_state.h"
#include "extras/viewer/character_viewer_state.h"
#include "platform/soft_image.h"
#include "ui/message/speaker_name.h"
#include "ui/window/system_picture.h"

void DrawViewerNamePlate(const std::string& name, uint32_t colour) {
  ImagePair& canvas = gCharacterViewer.images[kCvNameCanvas];
  FillSoftImage(canvas.image, 0, 0, 0, 0);
  if (name.empty()) {
    gNamePlateState = 0;
  } else {
    DrawSpeakerNameInto(canvas.image, name, colour);
    gNamePlateState = 1;
  }
  // Remade for an empty name too, so a cleared canvas never shows the previous name.
  RemakeGraph(canvas);
}
