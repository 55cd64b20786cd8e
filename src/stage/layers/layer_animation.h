#pragma once

// The blocking move-and-fade animations of IN_SPR, OUT_SPR, MOV_SPR and OBJ_IN, OBJ_OUT,
// OBJ_MOV: they run their own frames until the movement ends; no script step runs meanwhile.
// Kind 0 fades in from (x, y) to where it stands, 1 fades out towards (x, y), 2 moves to (x, y).
// A frame is 16 ms, 64 ms while skipping or with short effects.

// A standing position 0..4: its motion offset and alpha cells.
void AnimateSprite(int kind, int position, int ms, int x, int y);

// A script object 0..31: its position and alpha cells.
void AnimateScriptObject(int kind, int object, int ms, int x, int y);
