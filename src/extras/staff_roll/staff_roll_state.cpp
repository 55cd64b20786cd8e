/*
 * Frees the staff roll's pictures: each line's image pair, then both background layers' graphs and
 * cache holds, resetting every slot to its defaults.
 */
#include "extras/staff_roll/staff_roll_state.h"

#include "platform/graph.h"
#include "stage/images/cached_image_holds.h"
#include "ui/window/system_picture.h"

void DeleteStaffRollLine(StaffRollLine& line) {
  FreeImagePair(line);
  line = {};
}

void DeleteStaffRollPictures() {
  for (StaffRollLine& line : gStaffRoll.ring) DeleteStaffRollLine(line);
  for (StaffRollLayer& layer : gStaffRoll.layers) {
    DeleteGraph(layer.graph);
    ReleaseCachedImage(layer.image);
    layer = {};
  }
}
