#pragma once

#include <cstdint>
#include <string>

// Values kept per user under "Software\" + gRegistryKey, section gRegistrySection.

// gScreenMode's modes.
inline constexpr int32_t kWindowMode = 0;
inline constexpr int32_t kFullScreenMode = 1;
inline constexpr int32_t kMaximisedMode = 2;  // the borderless window over the desktop

inline int32_t gScreenMode = kWindowMode;

// A forced full-screen display size; 0 x 0 lets the screen-mode code choose.
struct FullScreenSize {
  int32_t width = 0;
  int32_t height = 0;
};
inline FullScreenSize gFullScreenSize;

struct FontSettings {
  std::string name;  // empty until start-up gives it the default face
  int32_t bold = 0;
  int32_t adjust = 0;     // added to the record's base font size
  int32_t y_adjust = 0;   // vertical shift of glyphs
  int32_t primitive = 0;  // draw glyphs with the canvas instead of outlines
};
inline FontSettings gFontSettings;

struct FontMetrics {
  int32_t base_size = 0;  // record cell 16 + FONT_ADJ
  int32_t cell_width = 0;
  int32_t cell_height = 0;
  int32_t slot_bytes = 0;
};
inline FontMetrics gFontMetrics;

inline int32_t gAnimSafeDelay = 3;  // tens of ms paused around movie stops and restarts
inline int32_t gNamesChanged = 0;   // a player name differs from its default

// Reads the game's registry values with the record's defaults, copies the record's setting
// defaults into gSettings and sets the names-changed flag (also S6) and the base font size.
// Values outside what the engine can use read as their defaults.
void ReadRegistrySettings();
// The record's defaults of the right click, voice, read colour, skip, wheel, window colour and
// alpha, auto and text speed and skip mode settings.
void CopySettingDefaults();
