#include "extras/staff_roll/staff_roll_state.h"

#include "platform/graph.h"
#include "platform/soft_image.h"
#include "stage/images/cached_image_holds.h"

void DeleteStaffRollLine(StaffRollLine& line) {
  DeleteGraph(line.graph);
  DeleteSoftImage(line.image);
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
