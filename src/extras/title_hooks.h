#pragma once

#include <cstdint>
#include <string>

// The points where the engine calls code of its own title. This title only filters picture
// names; every other hook does nothing, and nothing in it opens overlay 6 or scene 10, whose
// handlers exist for a title that would.

// Every background, sprite and face name before it is looked up: upper-cased (ASCII letters
// only), then, when not empty, given the body selection.
std::string FilterTitleImageName(const std::string& name);

void RunTitleInitHook();
void RunAfterMessageWindowHook();
void RunAfterGraphicsRestoreHook();
void RunDictCommand(int16_t operand);
void RunSpecialCommand(uint8_t operand);
// Quick-button action 12.
void RunTitleSystemAction();

// Overlay 6. Closing it is the hook's own business: the engine leaves gOverlayScreen to it.
void CloseTitleOverlay();
// Returns its argument; the press counts as used.
int ClickTitleOverlay(int buttons);
void ReleaseTitleOverlay();
void HoverTitleOverlay();
void WheelTitleOverlay();
void TickTitleOverlay();
void DrawTitleOverlay();
void BuildTitleOverlayGraphs();

// Scene 10.
void DrawTitleScene();
// Returns its argument; the press counts as used.
int ClickTitleScene(int buttons);
