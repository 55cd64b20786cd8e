/*
 * Supplies this title's engine hooks. Image names are upper-cased and passed through the bound
 * name-variant call. The other hooks do nothing beyond returning the button argument or clearing
 * the overlay screen.
 */
#include "extras/title_hooks.h"

#include "common/routing.h"
#include "common/sjis.h"
#include "core/stage_calls.h"

std::string FilterTitleImageName(const std::string& name) {
  std::string upper = ToUpperAscii(name);
  // An empty name, or no bound variant call, returns the upper-cased name unchanged.
  if (upper.empty() || !gStageCalls.ApplyNameVariant.IsBound()) return upper;
  return gStageCalls.ApplyNameVariant(upper);
}

void RunTitleInitHook() {}
void RunAfterMessageWindowHook() {}
void RunAfterGraphicsRestoreHook() {}
void RunDictCommand(int16_t) {}
void RunSpecialCommand(uint8_t) {}
void RunTitleSystemAction() {}

void CloseTitleOverlay() {
  gOverlayScreen = kOverlayNone;
}

int ClickTitleOverlay(int buttons) {
  return buttons;
}

void ReleaseTitleOverlay() {}
void HoverTitleOverlay() {}
void WheelTitleOverlay() {}
void TickTitleOverlay() {}
void DrawTitleOverlay() {}
void BuildTitleOverlayGraphs() {}

void DrawTitleScene() {}

int ClickTitleScene(int buttons) {
  return buttons;
}
