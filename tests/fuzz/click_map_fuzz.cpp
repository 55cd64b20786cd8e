// "_MAP" is the title's own file: whatever its lines say, a CLICKMAP of five options (the second
// hidden, the last CANCEL) reads its section into areas and pictures, the pointer visits each
// area as the map draws, and a click chooses one, baking it into the background. The map shown
// is the file's first section.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/routing.h"
#include "core/input/input_globals.h"
#include "definition_title.h"
#include "script/interpreter.h"
#include "script/script_loader.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "script_assembler.h"
#include "ui/bind_ui_calls.h"
#include "ui/choice/choice_buttons.h"
#include "ui/choice/choice_input.h"
#include "ui/choice/click_map.h"

namespace {

constexpr uint16_t kShownWhen = 1;  // V1, which stays 0: the second option is hidden
constexpr uint16_t kChosen = 2;     // V2, which each option's body sets
constexpr uint8_t kEqual = 0xF5;
constexpr int kSteps = 20;

std::string MapName(const definition_fuzz::Lines& lines) {
  for (const std::string& line : lines) {
    if (line.starts_with(':')) return line.substr(1);
  }
  return {};
}

std::vector<uint8_t> ClickMapScript(const std::string& name) {
  ScriptAssembler script;
  const char* const options[] = {"A", "B", "C", "D", "CANCEL"};
  script.ClickMap(name, 5);
  for (int i = 0; i < 5; ++i) {
    script.Option(options[i], i == 1 ? Compare(kShownWhen, kEqual, 1) : ScriptBytes{});
    script.Assign(Compare(kChosen, kEqual, i + 1));
  }
  script.EndChoice();
  script.End();
  return script.Build();
}

void RunToYield() {
  for (int step = 0; step < kSteps && gSceneMode == kSceneScript; ++step) {
    if (RunScriptStep(0) == 1) return;
  }
}

// The pointer over the middle of each area, a draw at each, then a left press on the last.
void VisitAreas() {
  gEffectRunning = 0;
  for (int k = 0; k < gChoiceButtons.count; ++k) {
    const ChoiceButton& area = gChoiceButtons.buttons[static_cast<size_t>(k)];
    gMouseX = area.x1 + (area.x2 - area.x1) / 2;
    gMouseY = area.y1 + (area.y2 - area.y1) / 2;
    HitTestChoices();
    DrawClickMap();
  }
  ConfirmChoice(1);
  if (gSceneMode == kSceneClickMap) ConfirmChoice(2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const definition_fuzz::DefinitionTitle title = [] {
    BindUiCalls();
    return definition_fuzz::DefinitionTitle(
        {{"MAP_TITLE", 160, 120}, {"MAP_TITLE_H", 160, 120}, {"P1", 20, 10}, {"N", 8, 8}}, 160,
        120);
  }();
  const definition_fuzz::Lines map = definition_fuzz::SplitFiles(data, size, 1)[0];
  title.Install({{"_MAP", map}}, {{"MAIN", ClickMapScript(MapName(map))}});
  FreeClickMapPictures();
  gChoiceButtons = {};
  gVarV.fill(0);
  gSystemVariables.fill(0);
  gSystemVariables[SysEffectWaitPolicy] = 2;
  gSceneMode = kSceneScript;
  if (LoadScript("MAIN", 0) != 0) return 0;
  RunToYield();
  if (gSceneMode == kSceneClickMap) VisitAreas();
  if (gSceneMode == kSceneClickMap) FreeClickMapPictures();
  return 0;
}
