/*
 * Turns mouse movement and clicks on the settings screen into setting changes. HoverConfigScreen
 * stores the rect under the mouse (plus one) and any slider arrow in gConfigScreen, and keeps
 * dragging a slider while pressed is set. ClickConfigScreen acts on that stored rect: it first
 * tries a value group, then a slider, then the action table. Both entry points do nothing while
 * input_lock is positive, and both hand input to the font picker while it is open.
 * GetConfigSliderValue maps an arrow step or the mouse x to a value in 0..kSliderMax.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "common/confirm_kinds.h"
#include "common/confirm_texts.h"
#include "core/config/game_config.h"
#include "core/input/input_globals.h"
#include "core/loop/screen_mode.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/background_voice.h"
#include "sound/loop_sounds.h"
#include "sound/sound_channels.h"
#include "sound/sound_update.h"
#include "sound/voice_rules.h"
#include "ui/definitions/system_definitions.h"
#include "ui/screens/confirm_dialog.h"
#include "ui/settings/config_screen.h"
#include "ui/window/text_window_kind.h"

namespace {

constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kClickSound = 1;
constexpr int kBackSound = 2;
constexpr int kButton = 1;
// Each arrow click moves the slider by 16, clamped to 0..kSliderMax.
constexpr int kArrowStep = 16;

bool Holds(const ConfigRect& r, int32_t x, int32_t y) {
  // Half-open: the right and bottom edges are outside.
  return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

// The arrow of a slider under the mouse, by the slider's arrow layout.
int32_t ArrowAt(const ConfigRect& r) {
  if (r.type != kArrowSlider && r.type != kVoiceArrowSlider) return kNoArrow;
  // gSliderArrowOffsets holds two layouts of six entries each: minus x and y, plus x and y, then
  // the arrow width and height. The arrow slider uses entries 0..5, the voice arrow slider entries
  // 6..11.
  const size_t at = r.type == kArrowSlider ? 0 : 6;
  const int32_t width = gSliderArrowOffsets[at + 4];
  const int32_t height = gSliderArrowOffsets[at + 5];
  auto holds = [&](size_t x, size_t y) {
    const int32_t left = r.left + gSliderArrowOffsets[x];
    const int32_t top = r.top + gSliderArrowOffsets[y];
    return Holds({left, top, left + width, top + height}, gMouseX, gMouseY);
  };
  if (holds(at, at + 1)) return kMinusArrow;
  if (holds(at + 2, at + 3)) return kPlusArrow;
  return kNoArrow;
}

// The setting a slider rectangle moves; nullptr for any other rectangle.
int32_t* SliderSetting(int rect) {
  if (rect >= 23 && rect <= 27) return &gSettings[SettingVolumes + rect - 23];
  if (rect == 29) return &gSettings[SettingWindowAlpha];
  if (rect == 71) return &gSettings[SettingAutoSpeed];
  if (rect == 81) return &gSettings[SettingTextSpeed];
  // Colour rects count downward: 84 moves the red entry, 85 the one before it and 86 the one two
  // before.
  if (rect >= 84 && rect <= 86) return &gSettings[SettingWindowColourRed - (rect - 84)];
  if (rect >= 100 && rect <= 131) return &gSettings[SettingVoiceVolumes + rect - 100];
  if (rect >= 240 && rect <= 249) return &gSettings[SettingVolumeSets + rect - 240];
  return nullptr;
}

// The slider under the mouse takes the mouse's value, and what follows from it is applied.
bool MoveSlider(int rect) {
  int32_t* setting = SliderSetting(rect);
  if (setting == nullptr) return false;
  // Kept so that a colour reload happens only on a real change.
  const int32_t before = *setting;
  *setting = GetConfigSliderValue(rect, before);
  // The tinted window picture is read from its file again: only for a colour that changed.
  if (rect >= 84 && rect <= 86 && *setting != before) LoadTextWindowImage(true);
  // Only slider rects get here, so this covers the volumes 23..27, the voice volumes 100..131 and
  // the volume sets 240..249.
  if ((rect >= 23 && rect <= 27) || rect >= 100) RefreshVolumes();
  return true;
}

void Toggle(int setting) {
  // Flips 0 and 1; any other value becomes 1 minus itself.
  gSettings[setting] = 1 - gSettings[setting];
}

void SetBit(int setting, int bit, bool on) {
  const uint32_t mask = uint32_t{1} << bit;
  const uint32_t value = static_cast<uint32_t>(gSettings[setting]);
  gSettings[setting] = static_cast<int32_t>(on ? value | mask : value & ~mask);
}

// An off button (odd) switches the voice off, an on button switches it on when it has an off
// partner and toggles it otherwise; a switch, not a toggle, takes the entries that follow it along.
void SwitchVoice(int rect) {
  // Filter j owns rects 164 + 2j (on) and 165 + 2j (off).
  const int j = (rect - 164) / 2;
  bool off;
  if ((rect - 164) % 2 == 1) {
    off = true;
  } else if (ConfigRectAt(165 + 2 * j).type == kButton) {
    off = false;
  } else {
    SetBit(SettingVoiceOffBits, j, !SettingBitSet(SettingVoiceOffBits, j));
    return;
  }
  SetBit(SettingVoiceOffBits, j, off);
  // Filter 0 takes no followers. For any other filter, each filter whose link equals j gets the
  // same state; for example, switching filter 3 off also switches off every i with
  // voice_filter_links[i] == 3.
  if (j == 0) return;
  for (int i = 0; i < kVoiceFilterCount; ++i) {
    if (gSystemDefs.voice_filter_links[static_cast<size_t>(i)] == j) {
      SetBit(SettingVoiceOffBits, i, off);
    }
  }
}

void MuteVolumeSet(int rect) {
  // Set k owns rects 250 + 2k and 251 + 2k: the odd rect unmutes, and the even rect mutes when the
  // odd one exists and toggles otherwise. The sound switches are applied afterwards.
  const int k = (rect - 250) / 2;
  if ((rect - 250) % 2 == 1) {
    SetBit(SettingVolumeSetMutes, k, false);
  } else if (ConfigRectDefined(251 + 2 * k)) {
    SetBit(SettingVolumeSetMutes, k, true);
  } else {
    SetBit(SettingVolumeSetMutes, k, !SettingBitSet(SettingVolumeSetMutes, k));
  }
  ApplySoundSwitches();
}

void TestVoice() {
  const std::string& prefix = gVoiceFilterNames[0];
  // The test voice is named after filter 0, or "CV_TEST" when filter 0 has no name.
  PlayVoice(prefix.empty() ? std::string("CV_TEST") : prefix + "_TEST");
}

const std::string& VolumeTestSound(int k) {
  return gSystemDefs.volume_tests[static_cast<size_t>(k)].sound;
}

void ShowPage(int voice_page) {
  // The page's pictures are loaded before the page number changes and the graphs are rebuilt after
  // it.
  LoadConfigPagePictures(voice_page);
  gConfigScreen.voice_page = voice_page;
  BuildConfigScreenGraphs();
}

void CloseAndAsk(int text, int kind) {
  // The settings screen closes with 0 before the confirmation dialog opens with the chosen text
  // and kind.
  CloseConfigScreen(0);
  OpenConfirmDialog(gConfirmTexts[static_cast<size_t>(text)], kind);
}

// Rectangles that only set a value from their place in a group.
bool ChooseValue(int rect) {
  struct Group {
    int first, last, setting, per_setting;
  };
  static constexpr Group kGroups[] = {
      {3, 10, SettingTextSpeedAlt, 2},    {11, 13, SettingSkipMode, 3},
      {14, 18, SettingRightClick, 5},     {48, 63, SettingLinkedOptions, 4},
      {73, 80, SettingReadColour, 2},     {90, 94, SettingTextSpeed, 5},
      {95, 99, SettingAutoSpeed, 5},      {228, 229, SettingMouseToButton, 2},
      {231, 232, SettingConfigChoice, 2}, {233, 236, SettingMovieType, 4},
  };
  // The first group holding the rect wins. Example: rect 57 in 48..63 has offset 9, so setting
  // LinkedOptions + 2 becomes 1. Groups 90..94 and 95..99 have 5 per setting, so each sets a
  // single value 0..4.
  for (const Group& group : kGroups) {
    if (rect < group.first || rect > group.last) continue;
    const int offset = rect - group.first;
    gSettings[group.setting + offset / group.per_setting] = offset % group.per_setting;
    return true;
  }
  return false;
}

void RunAction(int rect) {
  // The range checks run first, then the exact cases; a rect in neither does nothing.
  if (rect >= 0 && rect <= 2) {
    SetScreenMode(rect);
    // Holds off input for kConfigInputLockFrames, which both entry points check.
    gConfigScreen.input_lock = kConfigInputLockFrames;
  } else if (rect >= 19 && rect <= 22) {
    Toggle(SettingSoundOff + rect - 19);
    ApplySoundSwitches();
  } else if (rect >= 32 && rect <= 47) {
    SetBit(SettingPrefixVoiceOffBits, rect - 32,
           !SettingBitSet(SettingPrefixVoiceOffBits, rect - 32));
  } else if (rect >= 132 && rect <= 163) {
    // Rect 132 + i plays filter i's name with "_TEST".
    PlayVoice(gVoiceFilterNames[static_cast<size_t>(rect - 132)] + "_TEST");
  } else if (rect >= 164 && rect <= 227) {
    SwitchVoice(rect);
  } else if (rect >= 250 && rect <= 269) {
    MuteVolumeSet(rect);
  }
  switch (rect) {
    case 28:
      return TestVoice();
    case 30:
      return OpenFontPicker();
    case 31:
      return Toggle(SettingConfigToggle);
    case 64:
    case 69:
    case 70:
      return CloseConfigScreen(0);
    case 65:
      return CloseConfigScreen(1);
    case 66:
      return ResetConfigDefaults();
    case 67:
      return CloseAndAsk(kConfirmTitle, kDialogBackToTitle);
    case 68:
      return CloseAndAsk(kConfirmExit, kDialogEndGame);
    case 72:
      return Toggle(SettingVoiceSet2Off);
    case 83:
      Toggle(SettingWindowColourOn);
      return LoadTextWindowImage(true);
    case 87:
      return PlaySoundEffect("SE_TEST");
    case 88:
      return PlayLoopSound("LPSE_TEST", 0);
    case kVoicePageRect:
      return ShowPage(gConfigScreen.voice_page == 0 ? 1 : 0);
    case 230:
      Toggle(SettingMuteAll);
      return ApplySoundSwitches();
    case 270:
      PlayVoice(VolumeTestSound(0));
      return;
    case 271:
      return PlaySoundEffect(VolumeTestSound(1));
    case 272:
      return PlayLoopSound(VolumeTestSound(2), 0);
    case 273:
      return PlaySystemSound(kClickSound);
    case 274:
      return PlayBackgroundVoice(VolumeTestSound(4));
    default:
      return;
  }
}

bool ClickSounds(int rect) {
  // Rects up to 86, other than 28, 64 and 65, and rects 164..269 sound a click before they act.
  return (rect <= 86 && rect != 28 && rect != 64 && rect != 65) || (rect >= 164 && rect <= 269);
}

// On the voice page only rect 89 and the voice controls; with a voice page, the main page has
// none of the voice controls.
bool Hoverable(int rect) {
  // Without a voice page rect, every defined rect can be hovered. With one, voice controls
  // 100..227 are hoverable only on the voice page, and everything else only off it.
  if (!ConfigRectDefined(kVoicePageRect)) return true;
  const bool voice_control = rect >= 100 && rect <= 227;
  return gConfigScreen.voice_page != 0 ? voice_control : !voice_control;
}

}  // namespace

void ClickConfigScreen(int buttons) {
  ConfigScreenState& screen = gConfigScreen;
  if (screen.input_lock > 0) return;
  if (screen.picker.open != 0) return ClickFontPicker(buttons);
  // A right click leaves the voice page with the back sound. On the main page it closes the
  // screen, with 1 when rect 65 exists.
  if ((buttons & kRightButton) != 0) {
    if (screen.voice_page != 0) {
      PlaySystemSound(kBackSound);
      return ShowPage(0);
    }
    return CloseConfigScreen(ConfigRectDefined(65) ? 1 : 0);
  }
  if ((buttons & kLeftButton) == 0 || screen.hovered == 0) return;
  const int rect = screen.hovered - 1;
  // Setting pressed lets HoverConfigScreen keep dragging the slider.
  screen.pressed = 1;
  if (ClickSounds(rect)) PlaySystemSound(kClickSound);
  // A rect handled as a value group is never tried as a slider, and a slider never reaches the
  // action table.
  if (!ChooseValue(rect) && !MoveSlider(rect)) RunAction(rect);
}

void HoverConfigScreen() {
  ConfigScreenState& screen = gConfigScreen;
  if (screen.input_lock > 0) return;
  if (screen.picker.open != 0) return HoverFontPicker();
  // Hover state is rebuilt from scratch on each call.
  screen.hovered = 0;
  screen.arrow = kNoArrow;
  // On the voice page, the page rect is tested before the loop, so it wins over any control under
  // the mouse.
  if (screen.voice_page != 0 && ConfigRectDefined(kVoicePageRect) &&
      Holds(ConfigRectAt(kVoicePageRect), gMouseX, gMouseY)) {
    screen.hovered = kVoicePageRect + 1;
    return;
  }
  // The lowest-numbered matching rect wins; on the voice page the search starts at 100.
  for (int rect = screen.voice_page != 0 ? 100 : 0; rect < kConfigRectCount; ++rect) {
    if (!ConfigRectDefined(rect) || !Hoverable(rect) ||
        !Holds(ConfigRectAt(rect), gMouseX, gMouseY)) {
      continue;
    }
    screen.hovered = rect + 1;
    screen.arrow = ArrowAt(ConfigRectAt(rect));
    break;
  }
  // While pressed, each hover moves the slider to the mouse.
  if (screen.pressed != 0 && screen.hovered != 0) MoveSlider(screen.hovered - 1);
}

int32_t GetConfigSliderValue(int rect, int32_t value) {
  // An undefined rect reads as 0.
  if (!ConfigRectDefined(rect)) return 0;
  const ConfigRect& r = ConfigRectAt(rect);
  const ConfigScreenState& screen = gConfigScreen;
  // An arrow press steps from the clamped value instead of following the mouse x.
  if ((r.type == kArrowSlider || r.type == kVoiceArrowSlider) && screen.hovered == rect + 1 &&
      screen.arrow != kNoArrow) {
    const int32_t from = std::clamp(value, 0, kSliderMax);
    return screen.arrow == kMinusArrow ? std::max(from - kArrowStep, 0)
                                       : std::min(from + kArrowStep, kSliderMax);
  }
  // The knob width narrows the track only in knob mode; fill mode (volume_knob nonzero) uses the
  // whole track.
  const int64_t knob = gSystemDefs.volume_knob != 0 ? 0 : screen.knob_width;
  const int64_t x = gMouseX;
  const int64_t span = int64_t{r.right} - r.left - knob;
  // A knob as wide as its track or wider leaves no room: the two halves give the two ends.
  if (span <= 0) return 2 * x < int64_t{r.left} + r.right ? 0 : kSliderMax;
  const int64_t half = knob / 2;
  if (x < r.left + half) return 0;
  if (x >= r.right - half) return kSliderMax;
  // Example: left 100, right 300, knob 20 gives span 180 and half 10. Mouse x 200 gives
  // (200-100-10)*kSliderMax/180 = kSliderMax/2.
  return static_cast<int32_t>((x - r.left - half) * kSliderMax / span);
}
