// "_sprset" and "_bgset" are the title's own files: whatever their lines say, their blocks expand
// into composite definitions within the expansion's bounds, each composite's layers are found and
// read, and the costume selection picks among the bodies the blocks declared. The input is
// "_sprset", a NUL byte, then "_bgset".
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/config/sprite_sets.h"
#include "definition_title.h"
#include "script/script_loader.h"
#include "script/script_slots.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/images/name_variant.h"
#include "stage/layers/composite_definitions.h"

namespace {

constexpr int kDefinitionSlot = 1;
constexpr size_t kCompositesLookedUp = 8;
constexpr size_t kCompositeLines = 10;

// As at start-up: a title may leave either file out.
void ExpandFrom(const char* name, int mode) {
  if (ScriptExists(name) && LoadScript(name, kDefinitionSlot) == 0) {
    ExpandSpriteSetDefinitions(gScriptSlots[kDefinitionSlot].strings, mode);
  }
}

// The first composites by name, as the layers look them up, each with the costume selection.
void LookUp(const std::vector<std::string>& defs) {
  size_t found = 0;
  for (size_t i = 0; i < defs.size() && found < kCompositesLookedUp; ++i) {
    if (!defs[i].starts_with('#')) continue;
    ++found;
    const std::string name = ApplyNameVariant(defs[i].substr(1));
    for (const std::string& line :
         FindCompositeLines(defs, name, kCompositeLines).value_or(std::vector<std::string>{})) {
      ParseCompositeLayer(line);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const definition_fuzz::DefinitionTitle title({}, 160, 120);
  const std::vector<definition_fuzz::Lines> files = definition_fuzz::SplitFiles(data, size, 2);
  title.Install({{"_sprset", files[0]}, {"_bgset", files[1]}});
  gSpriteDefs.clear();
  gBackgroundDefs.clear();
  gNameVariants = {};
  gSpriteRunDone = false;
  // Each prefix chooses a body by its own cell: the first, the second, none, ...
  for (int p = 0; p < 1000 - SysBodyVariant; ++p) gSystemVariables[SysBodyVariant + p] = p % 3;
  ExpandFrom("_sprset", kSpriteSetSprites);
  ExpandFrom("_bgset", kSpriteSetBackgrounds);
  LookUp(gSpriteDefs);
  LookUp(gBackgroundDefs);
  return 0;
}
