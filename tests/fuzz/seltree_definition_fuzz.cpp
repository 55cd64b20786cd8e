// "seltree" is the title's own file: whatever its lines say, the tree read from it stays inside
// its tables, and each level listed from it (the chapters, a chapter's pages, a node's leaves)
// draws its texts and thumbnails inside its picture.
#include <array>
#include <cstddef>
#include <cstdint>

#include "definition_title.h"
#include "extras/seltree/seltree_definition.h"
#include "extras/seltree/seltree_screen.h"
#include "script/script_loader.h"
#include "script/script_slots.h"
#include "script/variables.h"

namespace {

constexpr int kDefinitionSlot = 1;

// The chapters; pages 0 and 1 of the first two chapters; the first two nodes of their first page.
void ShowLevels() {
  gSelTreeLevel = 0;
  ShowSelTreeLevel(0);
  for (int32_t chapter = 0; chapter < 2; ++chapter) {
    for (int32_t page = 0; page < 2; ++page) {
      gSelTreeLevel = 1;
      gSelTreeSelection = {chapter, 0, 0};
      gSelTreePage = page;
      ShowSelTreeLevel(0);
    }
    for (int32_t node = 0; node < 2; ++node) {
      gSelTreeLevel = 2;
      gSelTreeSelection = {chapter, node, 0};
      gSelTreePage = 0;
      ShowSelTreeLevel(0);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const definition_fuzz::DefinitionTitle title({{"CP01", 96, 72},
                                                       {"CP01_ONM", 96, 72},
                                                       {"CP01_MASK", 96, 72},
                                                       {"ST_CH1", 96, 72},
                                                       {"ST_CH1_ONM", 96, 72},
                                                       {"ST_CH1_MASK", 96, 72},
                                                       {"TH_POND", 8, 6}},
                                                      320, 240);
  title.Install({{"seltree", definition_fuzz::SplitFiles(data, size, 1)[0]}});
  ReleaseSelTreeImages();
  gSelTreeLayout = {};
  gSelTreeListed.count = 0;
  // Every other E flag: reached and unreached nodes.
  gGlobalFlags.fill(0x55);
  if (LoadScript("seltree", kDefinitionSlot) != 0) return 0;
  ReadSelTreeLines(gScriptSlots[kDefinitionSlot].strings, false);
  CountSelTreeLeaves();
  ShowLevels();
  ReadSelTreeLines(gScriptSlots[kDefinitionSlot].strings, true);
  return 0;
}
