#pragma once

// Standing characters laid out by SPR: positions 0 .. gSpriteCount - 1 at the layout cells, each
// a picture or a composite of a base and up to six parts, with an optional emotion symbol.

// SPR and the restores: lays out the positions from gCharacterNames, then the transition (a
// running one holds the script as a character change). A name that cannot be shown leaves its
// position's picture as it was.
void ShowSprites(int trans);
// The positions laid out again after the graphics rebuild, without a transition; their emotion
// symbols stay as they are.
void RestoreSpriteLayout();

// Before SPR names its positions: freely placed characters are cleared first (as CLRS 0 would),
// and no character is shown.
void LeaveFreePlacement();

// CLRS, CLRB and the background commands: the emotion symbols of the shown positions go, both
// character caches are emptied, no character is shown; then the transition.
void ClearSprites(int trans);

// After the character caches were emptied (software render, rebuild): the shown positions and
// every named free-placement slot find their pictures again by name, keeping their places,
// counts, alphas and scales.
void ResolveSpriteSet();
