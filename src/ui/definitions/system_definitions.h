#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "sound/voice_rules.h"

// The title's system definitions: "_sys_mes" (the confirmation dialogs' texts) and "_system"
// (the settings screen's extra controls, the backlog list's backdrop and exit button, the save
// screen's delete highlight, the quick-button style and the gaiji characters). Read once at
// start-up; a value not given stays 0.

inline constexpr int kVolumeSetCount = 10;
inline constexpr int kVolumeTestCount = 5;  // CV, SE, LPSE, SYS, BGCV

struct DefinedSize {
  int32_t width = 0;
  int32_t height = 0;
};

struct DefinedOffset {
  int32_t x = 0;
  int32_t y = 0;
};

// A control of every voice filter entry: its size and its offset from the entry's place.
struct VoiceControlGeometry {
  int32_t width = 0;
  int32_t height = 0;
  int32_t x = 0;
  int32_t y = 0;
};

// The two on/off buttons of every voice filter entry.
struct VoiceButtonGeometry {
  int32_t width = 0;
  int32_t height = 0;
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;
};

struct DefinedRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct BacklogBackdrop {
  int32_t red = 0;
  int32_t green = 0;
  int32_t blue = 0;
  int32_t alpha = 0;  // 0: the picture "sys_bl_base" instead
};

// One volume set of volume-set mode: its bar's place, its mute button, and a second button with
// a size of their own (width 0: the mute button takes the mute size and there is no second one).
struct VolumeSet {
  int32_t x = 0;
  int32_t y = 0;
  int32_t mute_x = 0;
  int32_t mute_y = 0;
  int32_t second_x = 0;
  int32_t second_y = 0;
  int32_t button_width = 0;
  int32_t button_height = 0;
};

struct VolumeTestButton {
  int32_t x = 0;
  int32_t y = 0;
  std::string sound;
};

struct SystemDefs {
  int32_t volume_knob = 0;  // slider style: 0 a knob picture, n > 0 a bar filled in n-pixel steps
  int32_t text_sample_type = 0;
  // The entry a hidden voice filter entry (x = -1) shares its volume with; 0 otherwise.
  std::array<int32_t, kVoiceFilterCount> voice_filter_links{};
  VoiceButtonGeometry voice_buttons;
  VoiceControlGeometry voice_slider;
  VoiceControlGeometry voice_test;
  int32_t voice_buttons_reversed = 0;
  DefinedRect delete_rect;  // the save screen's delete highlight; a left of 0 means none
  BacklogBackdrop backlog_backdrop;
  int32_t backlog_button_type = 0;
  DefinedRect backlog_exit;  // drawn at (left, top), hit inside [left, right) x [top, bottom)
  std::array<VolumeSet, kVolumeSetCount> volume_sets;
  DefinedSize volume_bar;
  DefinedSize mute_button;
  DefinedSize arrow_button;
  DefinedSize test_button;
  DefinedOffset plus_arrow;
  DefinedOffset minus_arrow;
  std::array<VolumeTestButton, kVolumeTestCount> volume_tests;
};
inline SystemDefs gSystemDefs;

// The default volume of each volume set (255 when the definition gives 0).
inline std::array<int32_t, kVolumeSetCount> gVolumeSetDefaults{};

// Fills the confirmation texts with their built-in texts and then those "_sys_mes" gives, and reads
// "_system" into the definitions, the settings screen's hot rectangles, the voice filter, the
// text-speed and auto-speed options and the gaiji pictures. Values past their tables are reported
// and left out.
void LoadSystemDefinitions();
