#pragma once

#include <array>
#include <cstdint>

// The message page's glyph list: one entry per visible character or inline event, held as
// parallel arrays. The message layout fills it; the font atlas resets its pictures at start-up.

inline constexpr int kGlyphEntryCount = 2000;

struct GlyphEntries {
  using Field = std::array<int32_t, kGlyphEntryCount>;
  Field kind{};  // 0 own picture, 1 event, 2..84 a cached hiragana (code - 0x829D)
  Field event_code{};
  Field countdown{};
  Field x{};
  Field y{};
  Field line{};
  Field colour{};
  Field size{};
  Field fade_step{};
  Field reveal_effect{};
  Field soft_image{};  // -1 none
  Field graph{};       // -1 none
};
extern GlyphEntries gGlyphEntries;
// Entries in use, filled from 0 up.
inline int32_t gGlyphCount = 0;
// The first entry the reveal still walks; a new-page event moves it past the entries before it.
inline int32_t gRevealCursor = 0;

// Every entry back to a glyph (kind 0) without a picture (soft image and graph -1).
void ResetGlyphEntryPictures();
