#pragma once

#include <string>

#include "common/message_state.h"

// The script commands that change the picture and the sound: each decodes its record and hands the
// work to the stage. Bound to their opcodes at start-up.
void BindStageCommands();

// By topic, called by BindStageCommands.
void BindLayerCommands();   // backgrounds, overlay, face, masks, movies, zoom, transitions, shake
void BindSpriteCommands();  // standing and freely placed characters, emotion symbols
void BindObjectCommands();  // script objects and their cells

// Background and character commands take the speaker's name plate away.
inline void HideNamePlate() {
  gNamePlateState = 0;
  gSpeakerName.clear();
}
