/*
 * Turns the pointer and button presses into a choice for the SELECT and CLICKMAP scenes, which
 * share gChoiceButtons and the choice table of the current nest level. HitTestChoices keeps
 * gChoiceButtons.hovered up to date each time it runs, and ConfirmChoice reads that hover, or
 * gChoiceCancelTarget, to choose. A choice is taken by writing the chosen body into the running
 * script slot's pc, then ending whichever scene is open.
 */
#include "ui/choice/choice_input.h"

#include <string>

#include "common/routing.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/input/input_globals.h"
#include "script/interpreter.h"
#include "script/script_slots.h"
#include "sound/sound_channels.h"
#include "ui/choice/choice_buttons.h"
#include "ui/choice/choice_screen.h"
#include "ui/choice/click_map.h"

namespace {

constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kAcceptSound = 3;
constexpr int kHoverSound = 4;

// The rectangles are half-open and tested in order, so where two overlap the earlier button wins;
// the result is 1-based so that 0 can mean no button.
int ButtonUnderPointer() {
  const ChoiceButtons& choice = gChoiceButtons;
  for (int i = 0; i < choice.count && i < kMaxChoiceOptions; ++i) {
    const ChoiceButton& b = choice.buttons[static_cast<size_t>(i)];
    if (b.x1 <= gMouseX && gMouseX < b.x2 && b.y1 <= gMouseY && gMouseY < b.y2) return i + 1;
  }
  return 0;
}

// The body of the hovered option, 0 when none is hovered.
int32_t HoveredBody() {
  const int hovered = gChoiceButtons.hovered;
  const ChoiceTable* table = CurrentChoiceTable();
  // A hover past the table's shown options, or with no table at this nest level, chooses nothing.
  if (hovered <= 0 || !table || hovered > table->shown) return 0;
  return table->body_pcs[static_cast<size_t>(hovered - 1)];
}

}  // namespace

ChoiceTable* CurrentChoiceTable() {
  if (gBlockNest < 0 || gBlockNest >= kChoiceLevels) return nullptr;
  return &gChoiceTables[static_cast<size_t>(gBlockNest)];
}

void PassOverEmptyChoice(const char* what) {
  ReportScriptError(1, Sjis("選べる選択肢がない: ") + what,
                    std::string(what) + " with no option to choose; play goes on after it");
  gChoiceCancelTarget = 0;
}

void HitTestChoices() {
  const int previous = gChoiceButtons.hovered;
  gChoiceButtons.hovered = ButtonUnderPointer();
  // The sound plays only on entering a different button; moving off every button, or staying on
  // one, is silent.
  if (gChoiceButtons.hovered != 0 && gChoiceButtons.hovered != previous) {
    PlaySystemSound(kHoverSound);
  }
}

void ConfirmChoice(int buttons) {
  int32_t target = 0;
  // When a press carries both buttons, the right one is tested first, so a cancel target wins over
  // the hovered option.
  if ((buttons & kRight) != 0 && gChoiceCancelTarget != 0) {
    target = gChoiceCancelTarget;
  } else if ((buttons & kLeft) != 0 && HoveredBody() != 0) {
    PlaySystemSound(kAcceptSound);
    gClickMapImages.last_chosen = gChoiceButtons.hovered;
    target = HoveredBody();
  } else {
    // A press that chooses nothing leaves the pc, the scene and the hover as they were.
    return;
  }
  gScriptSlots[static_cast<size_t>(RunningScriptSlot())].pc = target;
  if (gSceneMode == kSceneClickMap) {
    EndClickMap();
  } else {
    EndChoice();
  }
  gSceneMode = kSceneScript;
}
