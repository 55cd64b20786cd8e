/*
 * Opens, closes and resets the settings screen that overlays the game. OpenConfigScreen sets the
 * menu to modal, releases the last opening's pictures and marks the slider rects by the arrow
 * layouts. It then loads the page pictures and their graphs, reads the linked options and backs up
 * the settings and the screen mode. The on and hover pictures keep only the rects they are drawn
 * from, so the slider kinds must be set before loading. CloseConfigScreen writes registry values,
 * keeps or reverts the settings, restarts the sounds and saves.
 */
#include "ui/settings/config_screen.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/moving_pictures.h"
#include "common/routing.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/config/text_speed.h"
#include "core/loop/screen_mode.h"
#include "core/pictures/graphic_lookup.h"
#include "core/startup/new_game.h"
#include "platform/registry.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/background_voice.h"
#include "sound/loop_sounds.h"
#include "sound/sound_channels.h"
#include "sound/sound_update.h"
#include "stage/transitions/screen_transition.h"
#include "ui/definitions/system_definitions.h"
#include "ui/message/message_reveal.h"
#include "ui/save/save_game.h"
#include "ui/screens/window_menu_states.h"
#include "ui/window/system_picture.h"
#include "ui/window/text_window_kind.h"
#include "ui/window/window_fade.h"

namespace {

constexpr int kOpenSound = 5;
constexpr int kRevertSound = 2;
constexpr int kKeepSound = 3;
constexpr int kOpenTransition = 1;
// These index each layout's arrow width in gSliderArrowOffsets; a zero width means that layout is
// unused.
constexpr int kArrowWidth = 4;
constexpr int kVoiceArrowWidth = 10;

// ReleasePictures and BuildConfigScreenGraphs both use this list, so they treat the same whole
// pictures; the on and hover parts are handled beside it.
std::vector<ImagePair*> AllPictures(ConfigScreenState& screen) {
  std::vector<ImagePair*> pictures = {&screen.base, &screen.knob, &screen.sample};
  for (ImagePair& picture : screen.hover_pictures) pictures.push_back(&picture);
  return pictures;
}

void LoadIfExists(ImagePair& pair, const std::string& name) {
  if (GraphicExists(name) != 0) LoadImagePair(pair, name, false);
}

void LoadPictures(ConfigScreenState& screen) {
  LoadConfigPagePictures(0);
  LoadExpectedImagePair(screen.knob, "sys_cfg3", false);
  LoadIfExists(screen.sample, "sys_cfg_sample");
  for (int n = 1; n <= kConfigHoverPictures; ++n) {
    LoadIfExists(screen.hover_pictures[static_cast<size_t>(n - 1)], "CFG_OM" + std::to_string(n));
  }
  int height = 0;
  if (GetSoftImageSize(screen.knob.image, &screen.knob_width, &height) != 0) screen.knob_width = 0;
}

void SetSliderKinds() {
  // Only rects that already have a kind change, so an undefined rect stays undefined.
  auto make = [](int first, int last, int32_t kind) {
    for (int rect = first; rect <= last; ++rect) {
      if (ConfigRectDefined(rect)) gConfigRects[static_cast<size_t>(rect)].type = kind;
    }
  };
  // The first layout's sliders exist only when that layout has an arrow width.
  if (gSliderArrowOffsets[kArrowWidth] != 0) {
    make(23, 27, kArrowSlider);
    for (int rect : {29, 71, 81}) make(rect, rect, kArrowSlider);
  }
  if (gSliderArrowOffsets[kVoiceArrowWidth] != 0) make(100, 131, kVoiceArrowSlider);
}

// The script variables that mirror the four linked options; an unused option (variable 0) has
// none.
void ReadLinkedOptions() {
  // Option i lands in setting SettingLinkedOptions + i; an unused option keeps the setting it had.
  for (size_t i = 0; i < gOptionVariables.size(); ++i) {
    if (gOptionVariables[i] == 0) continue;
    gSettings[SettingLinkedOptions + i] =
        GetVariableValue(static_cast<uint16_t>(gOptionVariables[i]));
  }
}

void ReleasePictures(ConfigScreenState& screen) {
  CancelFontPicker();
  for (ImagePair* pair : AllPictures(screen)) FreeImagePair(*pair);
  FreePictureParts(screen.on);
  FreePictureParts(screen.hover);
}

// What the screen draws from the on and hover pictures: the rects, the arrows of the sliders. A
// bar is at least a pixel wide, so a rect keeps its left column however narrow it is.
std::vector<DefinedRect> DrawnRects() {
  std::vector<DefinedRect> rects;
  for (int rect = 0; rect < kConfigRectCount; ++rect) {
    const ConfigRect& r = ConfigRectAt(rect);
    rects.push_back({r.left, r.top, r.right, r.bottom});
    // A rect with no width still gets its left column: left 100 and right 100 add the column
    // 100..101. The INT32_MAX check keeps left + 1 from overflowing.
    if (r.right <= r.left && r.left < INT32_MAX) {
      rects.push_back({r.left, r.top, r.left + 1, r.bottom});
    }
    if (r.type != kArrowSlider && r.type != kVoiceArrowSlider) continue;
    for (int32_t arrow : {kMinusArrow, kPlusArrow}) rects.push_back(SliderArrowRect(rect, arrow));
  }
  return rects;
}

// The page's picture cut to the rects drawn from it, when it can be read.
void CutPagePicture(PictureParts& parts, const std::string& name, bool expected) {
  ImagePair whole;
  if (expected) {
    LoadExpectedImagePair(whole, name, false);
  } else if (GraphicExists(name) != 0) {
    LoadImagePair(whole, name, false);
  }
  CutPictureParts(parts, whole.image, DrawnRects());
  FreeImagePair(whole);
}

}  // namespace

void LoadConfigPagePictures(int voice_page) {
  ConfigScreenState& screen = gConfigScreen;
  // The on and hover pictures are cut before the base is read: one screen-size picture at a time.
  CutPagePicture(screen.on, voice_page != 0 ? "sys_pv2" : "sys_cfg2", true);
  CutPagePicture(screen.hover, voice_page != 0 ? "sys_pv4" : "sys_cfg4", false);
  LoadExpectedImagePair(screen.base, voice_page != 0 ? "sys_pv1" : "sys_cfg1", false);
}

DefinedRect SliderArrowRect(int rect, int32_t arrow) {
  const ConfigRect& r = ConfigRectAt(rect);
  // The offsets come in groups. The first layout has minus at 0, plus at 2, and width and height
  // at 4 and 5; the second has minus at 6, plus at 8, and size at 10 and 11. A voice slider's plus
  // arrow reads 8, 9, 10 and 11.
  const size_t at = (r.type == kArrowSlider ? 0 : 6) + (arrow == kPlusArrow ? 2 : 0);
  const size_t size = r.type == kArrowSlider ? 4 : 10;
  // Wide sums wrap as the 32-bit places they are drawn at.
  const int64_t left = int64_t{r.left} + gSliderArrowOffsets[at];
  const int64_t top = int64_t{r.top} + gSliderArrowOffsets[at + 1];
  // For example, a rect at left 200 with a minus offset of -12 and a width of 8 spans x 188 to
  // 196.
  return {static_cast<int32_t>(left), static_cast<int32_t>(top),
          static_cast<int32_t>(left + gSliderArrowOffsets[size]),
          static_cast<int32_t>(top + gSliderArrowOffsets[size + 1])};
}

const ConfigRect& ConfigRectAt(int rect) {
  return gConfigRects[static_cast<size_t>(rect)];
}

bool SettingBitSet(int setting, int bit) {
  // Cast to unsigned so a negative setting still shifts in a defined way: a value of 5 gives true
  // for bit 2 and false for bit 1.
  return (static_cast<uint32_t>(gSettings[setting]) >> bit & 1u) != 0;
}

bool ConfigRectDefined(int rect) {
  return rect >= 0 && rect < kConfigRectCount && gConfigRects[static_cast<size_t>(rect)].type != 0;
}

void OpenConfigScreen(int no_transition) {
  if (gAnimRate != 0) return;
  ConfigScreenState& screen = gConfigScreen;
  // A hidden text window fades back in and frees the overlay slot before the settings screen takes
  // it.
  if (gOverlayScreen == kOverlayWindowHidden) {
    StartWindowFadeIn(0);
    gOverlayScreen = kOverlayNone;
  }
  // The modal context turns the window menu's save, load, settings, end and title items off while
  // the screen is open.
  UpdateMenuItemStates(kMenuModal);
  CompleteMessageReveal();
  if (no_transition == 0) StartTransition(kOpenTransition);
  PlaySystemSound(kOpenSound);

  ReleasePictures(screen);
  screen.voice_page = 0;
  // The slider kinds first: the pictures keep the arrows of the sliders.
  SetSliderKinds();
  LoadPictures(screen);
  BuildConfigScreenGraphs();
  ReadLinkedOptions();
  // Backed up after ReadLinkedOptions, so a revert puts back the linked values just read.
  screen.backup_settings = gSettings;
  screen.backup_screen_mode = gScreenMode;
  screen.hovered = 0;
  screen.arrow = kNoArrow;
  screen.input_lock = 0;
  screen.pressed = 0;
  gOverlayScreen = kOverlaySettings;
}

void CloseConfigScreen(int revert) {
  ConfigScreenState& screen = gConfigScreen;
  ReleasePictures(screen);
  gOverlayScreen = kOverlayNone;
  UpdateMenuItemStates(kMenuNormalPlay);
  const RegIniFile key(gRegistryKey);
  // Written before either branch, so the chosen value reaches the registry even when the rest is
  // reverted.
  key.WriteInteger(gRegistrySection, "SOUND_GLOBAL", gSettings[SettingPlayInactive]);
  if (revert != 0) {
    PlaySystemSound(kRevertSound);
    gSettings = screen.backup_settings;
    SetScreenMode(screen.backup_screen_mode);
    ApplySoundSwitches();
    // The window picture was tinted by the colour being put back.
    LoadTextWindowImage(true);
  } else {
    PlaySystemSound(kKeepSound);
    // The screen mode and the movie type go to the registry only when the changes are kept.
    key.WriteInteger(gRegistrySection, "CFG_SCR", gScreenMode);
    key.WriteInteger(gRegistrySection, "MOVIE_TYPE", gSettings[SettingMovieType]);
  }
  // Both paths then copy the settings back to the linked variables and restart the background
  // voice, any named loop sound and the text speed.
  MirrorLinkedOptions();
  PlayBackgroundVoice(gBackgroundVoiceName);
  if (!gLoopSoundName.empty()) PlayLoopSound(gLoopSoundName, 0);
  UpdateTextSpeed();
  StopVoice();
  StopSoundEffect();
  SaveGame(0);
}

void BuildConfigScreenGraphs() {
  ConfigScreenState& screen = gConfigScreen;
  CancelFontPicker();
  for (ImagePair* pair : AllPictures(screen)) RemakeGraph(*pair);
  RemakePartGraphs(screen.on);
  RemakePartGraphs(screen.hover);
}

void TickConfigScreen() {
  // Counts down one per call and stops at 0.
  if (gConfigScreen.input_lock > 0) --gConfigScreen.input_lock;
}

// Any release ends a slider drag, whichever button it is.
void ReleaseConfigScreen(int) {
  gConfigScreen.pressed = 0;
}

void ResetConfigDefaults() {
  // The defaults are copied first; the listed settings are then overridden from the config or set
  // to 0.
  CopySettingDefaults();
  gSettings[SettingPlayInactive] = gConfig[CfgDefaultSoundGlobal];
  for (int setting :
       {SettingTextSpeedAlt, SettingShortEffects, SettingLowMemory, SettingConfigToggle,
        SettingMuteAll, SettingPrefixVoiceOffBits, SettingVoiceOffBits}) {
    gSettings[setting] = 0;
  }
  for (int i = 0; i < 4; ++i) {
    gSettings[SettingSoundOff + i] = 0;
    gSettings[SettingLinkedOptions + i] = 0;
  }
  for (int i = 0; i < 5; ++i) gSettings[SettingVolumes + i] = gConfig[CfgDefaultVolumes + i];
  // Volume sets are reset only when gVolumeSetMode is non-zero, and their mutes are cleared.
  if (gVolumeSetMode != 0) {
    for (int k = 0; k < kVolumeSetCount; ++k) {
      gSettings[SettingVolumeSets + k] = gVolumeSetDefaults[static_cast<size_t>(k)];
    }
    gSettings[SettingVolumeSetMutes] = 0;
  }
  for (int j = 0; j < SettingVoiceVolumeCount; ++j) {
    gSettings[SettingVoiceVolumes + j] = gConfig[CfgDefaultVoiceVolumes + j];
  }
  // The new volumes are applied, then music and loop sounds resume.
  RefreshVolumes();
  ResumeBgmAndLoops();
}
