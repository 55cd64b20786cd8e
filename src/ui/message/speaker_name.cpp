/*
 * Draws the speaker's name into the message window's name canvas and remakes that canvas's graph.
 * It keeps gNamePlateState and gSpeakerName in step, whether the plate is shown, emptied, or
 * cleared from its pending state.
 */
#include "ui/message/speaker_name.h"

#include "common/message_state.h"
#include "common/message_window.h"
#include "core/config/game_config.h"
#include "platform/soft_image.h"
#include "ui/font/text_drawing.h"
#include "ui/window/system_picture.h"

void DrawSpeakerNameInto(int image, const std::string& name, uint32_t colour) {
  const int pitch = gConfig[CfgCharPitch];
  int x = 0;
  if (gConfig[CfgCentreSpeakerName]) {
    // The name's byte count times pitch/4 is taken as half its width. With image width 200, pitch
    // 24 and an 8-byte name, x = 100 - 48 - 12 = 40.
    x = gConfig[CfgNameImageWidth] / 2 - static_cast<int>(name.size()) * pitch / 4 - pitch / 2;
  }
  DrawColoredTextToSoftImage(name, x, 0, colour, image, pitch);
}

void ShowSpeakerName(const std::string& name, uint32_t colour) {
  if (name.empty()) {
    gNamePlateState = 0;
    return;
  }
  ImagePair& canvas = gTextWindowImages.name_canvas;
  // The canvas is filled transparent first, so a longer earlier name does not show through.
  FillSoftImage(canvas.image, 0, 0, 0, 0);
  DrawSpeakerNameInto(canvas.image, name, colour);
  gNamePlateState = 1;
  gSpeakerName = name;
  RemakeGraph(canvas);
}

void ClearSpeakerName() {
  ImagePair& canvas = gTextWindowImages.name_canvas;
  gNamePlateState = 0;
  gSpeakerName.clear();
  // Without a canvas image, only the state is cleared; there is nothing to draw.
  if (canvas.image == -1) return;
  FillSoftImage(canvas.image, 0, 0, 0, 0);
  RemakeGraph(canvas);
}

void ClearPendingNamePlate() {
  if (gNamePlateState != 2) return;
  gNamePlateState = 0;
  gSpeakerName.clear();
}
