#pragma once

#include <array>
#include <cstdint>

#include "common/image_pair.h"
#include "core/config/game_config.h"
#include "ui/definitions/system_definitions.h"
#include "ui/settings/font_picker.h"
#include "ui/window/picture_parts.h"

// The settings screen (overlay 4): a page picture with up to 300 hot rectangles (gConfigRects),
// each a fixed setting value, a slider, a toggle or an action. Every click changes the G settings
// at once; closing keeps them or puts back those of the opening. A second page holds the voices.

inline constexpr int kConfigHoverPictures = 10;  // "CFG_OM1".."CFG_OM10"
inline constexpr int32_t kConfigInputLockFrames = 10;

// Settings only this screen uses.
inline constexpr int SettingConfigToggle = 68;  // rect 31
inline constexpr int SettingConfigChoice = 82;  // rects 231..232

inline constexpr int kVoicePageRect = 89;
inline constexpr int32_t kSliderMax = 255;
// Rectangle kinds beyond the button: sliders with the first or the second arrow layout.
inline constexpr int32_t kArrowSlider = 2;
inline constexpr int32_t kVoiceArrowSlider = 3;

// Hovered slider arrows.
inline constexpr int32_t kNoArrow = 0;
inline constexpr int32_t kMinusArrow = 1;
inline constexpr int32_t kPlusArrow = 2;

struct ConfigScreenState {
  ImagePair base;  // "sys_cfg1", on the voice page "sys_pv1"
  // Only the rects and their slider arrows are ever drawn from the on and hover pictures: those
  // are kept.
  PictureParts on;     // "sys_cfg2" / "sys_pv2": lit states, bar sliders, the style-1 text sample
  ImagePair knob;      // "sys_cfg3"
  PictureParts hover;  // "sys_cfg4" / "sys_pv4", optional
  ImagePair sample;    // "sys_cfg_sample", optional
  std::array<ImagePair, kConfigHoverPictures> hover_pictures;  // "CFG_OM%d", optional
  int32_t knob_width = 0;
  int32_t hovered = 0;  // rectangle index + 1, 0 none
  int32_t arrow = kNoArrow;
  int32_t pressed = 0;     // while set, moving the mouse drags sliders
  int32_t input_lock = 0;  // frames left during which input is ignored
  int32_t voice_page = 0;
  FontPickerState picker;
  std::array<int32_t, 100> backup_settings{};
  int32_t backup_screen_mode = 0;
};
inline ConfigScreenState gConfigScreen;

// Nothing while a frame sequence runs.
void OpenConfigScreen(int no_transition);
// 0 keeps the changes, non-zero puts the settings and the screen mode of the opening back.
void CloseConfigScreen(int revert);
// Buttons: bit 0 left, bit 1 right.
void ClickConfigScreen(int buttons);
void ReleaseConfigScreen(int buttons);
void HoverConfigScreen();
void TickConfigScreen();
void DrawConfigScreen();
// The graphs of every picture made again; an open font picker is cancelled.
void BuildConfigScreenGraphs();

// The base, on and hover pictures of the main or the voice page, without their graphs.
void LoadConfigPagePictures(int voice_page);
// The minus or plus arrow (kMinusArrow, kPlusArrow) of a slider rect by its kind's layout.
DefinedRect SliderArrowRect(int rect, int32_t arrow);
// A rectangle is defined when it has a kind.
bool ConfigRectDefined(int rect);
const ConfigRect& ConfigRectAt(int rect);
bool SettingBitSet(int setting, int bit);
void DrawConfigItemOn(int rect);
void DrawConfigItemHover(int rect);
// Value 0..255; values outside are drawn clamped.
void DrawConfigSlider(int rect, int32_t value);
void DrawConfigTextSample();
// The slider's new value at the mouse (or one arrow step from `value`), 0..255.
int32_t GetConfigSliderValue(int rect, int32_t value);
// The record's defaults for everything but the window colour switch, the movie type, the second
// voice set, the mouse-to-button switch and the setting G82.
void ResetConfigDefaults();
