// "_object" is the title's own file: whatever its lines say, each symbol's section loads its
// frames, compiles its commands into the slot's program, and the program runs its ticks and draws
// without a read outside the program, its tables or its frames. The first five sections are
// attached to the five positions in turn, every other one while skipping.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/manpu_names.h"
#include "common/message_state.h"
#include "common/routing.h"
#include "core/loop/frame_clock.h"
#include "definition_title.h"
#include "script/step_loop.h"
#include "stage/manpu/manpu_definition.h"
#include "stage/manpu/manpu_drawing.h"
#include "stage/manpu/manpu_program.h"
#include "stage/manpu/manpu_slot_ops.h"
#include "stage/manpu/manpu_slots.h"

namespace {

constexpr int kTicks = 30;
constexpr int kTicksBetweenDraws = 10;

void StartClean() {
  RemoveManpu(-1);
  for (int slot = 0; slot < kManpuSlots; ++slot) {
    ResetManpuSlot(slot);
    gManpuSlots[static_cast<size_t>(slot)] = {};
  }
  gManpuNames = {};
  gManpuHold = 0;
  gStopStepping = 0;
  gFramesBehind = 0;
}

void AttachSections(const definition_fuzz::Lines& lines) {
  int slot = 0;
  for (const std::string& line : lines) {
    if (slot == kManpuSlots) break;
    if (!line.starts_with(':') || line.starts_with(":$")) continue;
    gSkipMode = slot % 2;
    SetManpu(line.substr(1), slot++, 0);
  }
  gSkipMode = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const definition_fuzz::DefinitionTitle title(
      {{"EMO_CARD", 12, 10}, {"EMO_SHEET", 16, 8}, {"F1", 6, 6}, {"F2", 8, 4}}, 160, 120);
  const definition_fuzz::Lines object = definition_fuzz::SplitFiles(data, size, 1)[0];
  title.Install({{"_object", object}});
  StartClean();
  AttachSections(object);
  for (int tick = 0; tick < kTicks; ++tick) {
    RunManpus();
    if (tick % kTicksBetweenDraws != 0) continue;
    DrawManpus(0);
    DrawManpus(1);
  }
  return 0;
}
