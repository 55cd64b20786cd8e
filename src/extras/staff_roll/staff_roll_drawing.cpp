/*
 * Draws the staff roll and ends it. Each frame draws the two background layers and every ring line
 * that has a graph. Each one's alpha is scaled by a shared fade, which the closing counter set by
 * EndStaffRoll lowers by one step per drawn frame. When the fade reaches 0, the scene goes back to
 * the script. BuildStaffRollGraphs remakes graphs only for entries that still hold a picture.
 */
#include <cstdint>

#include "common/routing.h"
#include "common/screen_origin.h"
#include "core/loop/script_mode.h"
#include "extras/staff_roll/staff_roll.h"
#include "extras/staff_roll/staff_roll_state.h"
#include "platform/draw.h"
#include "platform/graph.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/drawing/graphics_rebuild.h"
#include "ui/screens/window_menu_states.h"
#include "ui/window/system_picture.h"

namespace {

constexpr int32_t kFullFade = 256;

void DrawAt(int x, int y, int graph, int32_t alpha, int32_t fade, int trans) {
  // The fade scales the element's alpha out of 256: alpha 255 at fade 128 draws at 127.
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, fade * alpha / kFullFade);
  DrawGraph(gScreenOriginX + x, gScreenOriginY + y, graph, trans);
}

// The roll has faded out: back to the script, which goes on.
void FinishStaffRoll() {
  DeleteStaffRollPictures();
  RestoreScreenState(0);
  RebuildGraphics(0);
  gSceneMode = kSceneScript;
  RefreshMenuItemStates();
  gSystemVariables[SysBgmOnce] = 0;
  // With closing at 0, a later roll starts unfaded.
  gStaffRoll.closing = 0;
  gWaitState = kWaitNone;
}

}  // namespace

void DrawStaffRoll() {
  StaffRoll& roll = gStaffRoll;
  int32_t fade = kFullFade;
  if (roll.closing != 0) {
    // Closing starts at 1, so the fade runs from 255 down by one per frame and reaches 0 on the
    // 256th frame.
    fade = kFullFade - roll.closing;
    roll.closing += 1;
  }
  const StaffRollLayer& back = roll.layers[0];
  const StaffRollLayer& front = roll.layers[1];
  // The back layer is drawn with transparency off. The front layer fades in over it.
  DrawAt(0, 0, back.graph, back.alpha, fade, 0);
  DrawAt(0, 0, front.graph, front.alpha, fade, 1);
  for (int i = 0; i < roll.ring_size; ++i) {
    const StaffRollLine& line = roll.ring[i];
    // A graph of -1 is a gap line with no picture.
    if (line.graph != -1) DrawAt(line.x, line.y, line.graph, line.alpha, fade, 1);
  }
  // The blend mode is put back so later drawing is not faded.
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
  // The last frame is drawn fully faded before the scene switches.
  if (fade == 0) FinishStaffRoll();
}

void BuildStaffRollGraphs() {
  StaffRoll& roll = gStaffRoll;
  for (StaffRollLine& line : roll.ring) {
    // Only entries that still hold a picture get a graph again.
    if (line.image != -1) RemakeGraph(line);
  }
  for (StaffRollLayer& layer : roll.layers) {
    if (layer.image != -1) RemakeGraph(layer);
  }
}
