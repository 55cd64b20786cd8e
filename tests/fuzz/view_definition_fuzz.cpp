// "_view" is the title's own file: whatever its lines say, the master list of the gallery's
// pictures, every view's page and the unlocking of every entry read from it stay inside their
// tables. A malformed strict number or a section without its "}" throws the readers' own error,
// which ends the program in play.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "definition_title.h"
#include "extras/view/cg_master_list.h"
#include "extras/view/view_definition.h"
#include "extras/view/view_lines.h"
#include "extras/view/view_page.h"
#include "script/variables.h"

namespace {

// Every other picture seen and every third flag set: entries of each status.
void SeeSomething() {
  gSeenFlags.fill(0x55);
  gGlobalFlags.fill(0x49);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const definition_fuzz::DefinitionTitle title({{"EX_LOCK", 8, 6}, {"EX_DIGITS", 40, 8}},
                                                      320, 240);
  const definition_fuzz::Lines lines = definition_fuzz::SplitFiles(data, size, 1)[0];
  title.Install({{"_view", lines}});
  FreeViewPageImages();
  gViewPage = {};
  SeeSomething();
  // A malformed strict number ends the program in play: each reading ends here.
  auto read = [](const auto& reader) {
    try {
      reader();
    } catch (const ViewDataError&) {
    }
  };
  read(BuildCgList);
  // Only the views the file has: a page costs a fresh page of every table.
  for (int view = 1; view <= kMaxView; ++view) {
    const std::string section = ":VIEW_" + std::to_string(view);
    if (std::find(lines.begin(), lines.end(), section) == lines.end()) continue;
    read([view] { ReadViewDefinition(view); });
  }
  read([] { ReadViewDefinition(kMaxView + 1); });
  read(UnlockAllViews);
  return 0;
}
