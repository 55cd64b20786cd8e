#pragma once

#include <string>

// Characters placed freely by CHAR in any of the 40 slots (gSpriteCount -1). A slot keeps its
// place, alpha and scale until it is placed again or deleted; slots outside 0..39 are reported
// and ignored.

// CHAR: one picture in the slot with its centre at cx and the configured anchoring below y.
// A picture that cannot be loaded changes nothing.
void PlaceCharacter(int slot, const std::string& name, int cx, int y);

// POS_SPR: moves the slot's picture (and its centre, for scaled drawing).
void SetSpritePosition(int slot, int cx, int y);

// DEL_CHAR: empties the slot, or every slot and both character caches for 255 or -1.
void DeleteCharacter(int slot);

// TRANS_SPR and ZOOM_SPR (and BRING): the free-placement alpha 0..255 and scale in percent
// (0 natural size).
void SetCharacterAlpha(int slot, int alpha);
void SetCharacterScale(int slot, int scale);

// After a loaded game: every named slot is placed again at its CHAR cells; the others are empty.
void ReloadCharacters();
