#pragma once

// The frame-by-frame reveal of the laid-out page.

// One pass a frame: glyphs fade in by their countdowns and reveal effects, and the event entries
// fire in text order as the reveal reaches them, at most one a frame. textAlpha (0..255) is the
// window's fade level. The page counts as fully shown (gTextState 0) after a pass that finds
// nothing left to do.
void DrawMessageText(int text_alpha);
// While the page is not fully shown, every entry's countdown := 0: the rest shows at once and
// events not yet fired never fire.
void RevealAllGlyphs();
// RevealAllGlyphs while the page is still being revealed (gTextState 1).
void CompleteMessageReveal();
