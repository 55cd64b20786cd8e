#pragma once

// Ends the page: frees its glyphs, resets the layout, and while a game is in play (not in the
// battle) commits the page's text to the backlog with its background, speaker, voices and
// standing characters.
void ClearMessage();
