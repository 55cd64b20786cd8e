#pragma once

#include "stage/layers/layer_records.h"

// Draws a part picture of a layer cache (a background or character part) with transparency at
// (x, y). When the draw fails and the part has a name: reports "描画リトライ:" and the name,
// takes the picture again from the image cache, makes its graph (age 9) and draws it once more.
// A part whose picture could not be taken again is skipped until its layer loads it anew.
void DrawLayerPart(LayerPicture& part, int x, int y);
