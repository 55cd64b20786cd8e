/*
 * Handles the lifetime and pictures of the symbol slots. RemoveManpu clears one slot or all of
 * them: it frees the frame pictures, clears the frame files and saved name, marks the slot
 * inactive, and for a single slot starts its chained symbol there. ResetManpuSlot frees the
 * pictures and puts the drawing state back to start values. BuildManpuGraphs makes the frame
 * graphs again from the soft images kept for them. A negative slot means every slot, and any other
 * slot outside 0..4 is reported.
 */
#include "stage/manpu/manpu_slot_ops.h"

#include <string>

#include "common/manpu_names.h"
#include "common/routing.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "stage/layers/shake_state.h"
#include "stage/manpu/manpu_definition.h"
#include "stage/manpu/manpu_slots.h"

namespace {

void FreeFrames(ManpuSlot& slot) {
  for (ManpuFrame& frame : slot.frames) FreeManpuFrame(frame);
  // With 0, no off-memory frame counts as held, so the next one shown is loaded again.
  slot.loaded_frame = 0;
}

void RemoveOne(int slot, bool chain) {
  ManpuSlot& s = gManpuSlots[static_cast<size_t>(slot)];
  // Cleared even when the slot is already inactive.
  s.requested.clear();
  if (s.state == kManpuInactive) return;
  FreeFrames(s);
  for (ManpuFrame& frame : s.frames) frame.file.clear();
  s.frame_count = 0;
  s.state = kManpuInactive;
  gManpuNames[static_cast<size_t>(slot)].clear();
  // The chained section replaces the slot's chain name while it compiles.
  const std::string next = chain ? s.chain : std::string();
  if (!next.empty()) SetManpu(next, slot, 0);
}

void BuildOne(ManpuSlot& slot) {
  if (slot.state == kManpuInactive) return;
  for (int k = 0; k < slot.frame_count; ++k) {
    ManpuFrame& frame = slot.frames[static_cast<size_t>(k)];
    DeleteGraph(frame.graph);
    // The old graph is deleted first; a frame without a soft image ends with graph -1.
    frame.graph = frame.image != -1 ? CreateGraphFromSoftImage(frame.image) : -1;
  }
}

}  // namespace

bool CheckManpuSlot(int slot) {
  if (slot >= 0 && slot < kManpuSlots) return true;
  ReportScriptError(1, Sjis("漫符の位置が範囲外: ") + std::to_string(slot),
                    "emotion-symbol positions run 0.." + std::to_string(kManpuSlots - 1));
  return false;
}

void FreeManpuFrame(ManpuFrame& frame) {
  DeleteGraph(frame.graph);
  DeleteSoftImage(frame.image);
  frame.graph = -1;
  frame.image = -1;
}

void ResetManpuSlot(int slot) {
  ManpuSlot& s = gManpuSlots[static_cast<size_t>(slot)];
  FreeFrames(s);
  for (ManpuFrame& frame : s.frames) frame.file.clear();
  s.current_frame = 0;
  s.layer = 1;
  s.x_offset = 0;
  s.y_offset = 0;
  s.turn = 0;
  s.tilt = 0;
  s.angle = 0;
  s.wait = 0;
  s.alpha = 255;
  s.default_wait = 2;
  s.zoom = 1000;
  s.depth = 1000;
  s.absolute_sub_sprites = 0;
  s.sub_sprites = {};
  s.registers = {};
}

void RemoveManpu(int slot) {
  // A negative slot skips the range check and means every slot.
  if (slot >= 0 && !CheckManpuSlot(slot)) return;
  gManpuHold = 0;
  gShake.mode = 0;
  if (slot >= 0) {
    RemoveOne(slot, true);
    return;
  }
  // Removing every slot passes false, so no chain starts.
  for (int i = 0; i < kManpuSlots; ++i) RemoveOne(i, false);
}

void BuildManpuGraphs(int slot) {
  if (gBuildManpuGraphsTestHook) {
    gBuildManpuGraphsTestHook(slot);
    return;
  }
  if (slot >= 0 && !CheckManpuSlot(slot)) return;
  if (slot >= 0) {
    BuildOne(gManpuSlots[static_cast<size_t>(slot)]);
    return;
  }
  for (ManpuSlot& s : gManpuSlots) BuildOne(s);
}
