#pragma once

#include <array>
#include <cstdint>

// The reveal speed of message text (255 shows a page at once).
inline int32_t gTextSpeed = 180;

// Text-speed choices of the settings screen, from the system definitions: when count is not 0,
// SettingTextSpeed picks one of the values.
struct TextSpeedOptions {
  int32_t count = 0;
  std::array<int32_t, 5> values{};
};
inline TextSpeedOptions gTextSpeedOptions;
// The auto-speed choices likewise: SettingAutoSpeed picks one when count is not 0.
inline TextSpeedOptions gAutoSpeedOptions;

// The settings item of the text-speed slider.
inline constexpr int kTextSpeedSliderItem = 81;

// gTextSpeed from the settings: without a text-speed slider 255 when SettingTextSpeedAlt is on,
// else 180; with one SettingTextSpeed, or the option value it picks (held inside the options).
void UpdateTextSpeed();
