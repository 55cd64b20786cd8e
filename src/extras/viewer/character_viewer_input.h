#pragma once

// The character viewer's part of the page's input: hit codes 120..136 (selector
// arrows, standing positions, the text-window switch, the tall panel's top,
// bottom and middle), their clicks, the tall panel's drag and wheel.

// True while a press on the tall panel arms or drives a drag: the move belongs
// to it.
bool DragCharacterPanel();
// The pointer's place at a plain move: where a drag would start.
void KeepPanelDragStart();
// The wheel scrolls the tall panel.
void WheelCharacterViewer();
