/*
 * Draws the overlay and the script objects on the back buffer at the screen origin plus the
 * general shake. It also blends the same objects into the scene capture, without the origin or the
 * shake. Objects are picked by their layer-key cell, so each key's call draws its own band of the
 * stage order.
 */
#include <cstdint>

#include "common/screen_origin.h"
#include "platform/draw.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/drawing/draw_position.h"
#include "stage/drawing/layer_drawing.h"
#include "stage/images/screen_capture.h"
#include "stage/images/soft_image_blend.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/shake_state.h"

void DrawOverlayImage(int layer) {
  if (gOverlayGraph == -1 || gSystemVariables[SysOverlayLayer] != layer) return;
  DrawGraph(DrawPosition(int64_t{gScreenOriginX} + gShakeOffset.x),
            DrawPosition(int64_t{gScreenOriginY} + gShakeOffset.y), gOverlayGraph, 1);
}

void DrawScriptObjects(int key) {
  int64_t x = int64_t{gScreenOriginX} + gShakeOffset.x;
  int64_t y = int64_t{gScreenOriginY} + gShakeOffset.y;
  for (int k = 0; k < ScriptObjectCount; ++k) {
    if (ObjectCell(k, ObjectLayerKey) != key) continue;
    // Each object sets its own alpha, and the loop restores 255 only after the last one.
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, ObjectCell(k, ObjectAlpha));
    DrawGraph(DrawPosition(x + ObjectCell(k, ObjectX)), DrawPosition(y + ObjectCell(k, ObjectY)),
              gObjects[k].picture.graph, 1);
  }
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
}

void BlendLayerObjects(int key) {
  for (int k = 0; k < ScriptObjectCount; ++k) {
    if (ObjectCell(k, ObjectLayerKey) != key) continue;
    // Capture coordinates are the game screen's own, so only the object's cells place it.
    BlendSoftImage(gScreenCapture, DrawPosition(ObjectCell(k, ObjectX)),
                   DrawPosition(ObjectCell(k, ObjectY)), gObjects[k].picture.image);
  }
}
