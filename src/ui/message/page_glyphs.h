#pragma once

#include <cstdint>

// Appending to the page's glyph list. A page holds at most 2000 entries and 19 slot events: what
// comes past either is dropped whole (no picture, no entry) and reported once a page.

// One glyph in the message font at the page's line. Speed 255 and more shows it at once; a
// lower speed lengthens the running reveal delay (speeds below 0 read as 1). Codes below 0x20
// and codes outside the font atlas add nothing.
void AddGlyph(uint16_t code, uint32_t colour, int x, int speed, int y);
// A glyph rendered at `size` (big font, ruby): no line, fade step 10, the current reveal delay.
void AddSizedGlyph(uint16_t code, uint32_t colour, int x, int size, int y);
// An event entry: kind 1 with that code and countdown 1. False when the page is full.
bool AddTextEvent(int32_t code);
// Takes the next event slot with an event entry for it; nullptr (nothing taken) when the page has
// no slot or entry left.
struct TextEventSlot;
TextEventSlot* AddSlotEvent(int32_t kind);

// Deletes every used entry's pictures and clears its kind, reveal effect, line and event code,
// then starts an empty page at the top left: no entries, slot events or speed and effect
// overrides.
void StartEmptyPage();
// Makes the graphs of the page's glyphs again from their soft images (after a lost device).
void RebuildPageGlyphGraphs();
