/*
 * Draws the settings screen for one frame: the base picture, then parts of the "on" picture for
 * each setting's current choice, then sliders, the hovered item and a text window sample. Items
 * are rect numbers looked up with ConfigRectAt, and gConfigScreen.hovered holds the hovered rect
 * plus one, with 0 for none. A slider is drawn either as a left slice of the on picture or as a
 * knob graph placed along its track. While the font picker is open, only the base (without
 * transparency) and the popup are drawn. DrawConfigScreen ends with blending off.
 */
#include <algorithm>
#include <cstdint>

#include "common/message_window.h"
#include "common/screen_origin.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/config/text_speed.h"
#include "platform/draw.h"
#include "platform/graph.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/layers/layer_records.h"
#include "ui/definitions/system_definitions.h"
#include "ui/settings/config_screen.h"
#include "ui/window/system_picture.h"

namespace {

// The rect that holds the text sample; defining it, or a nonzero sample type, turns the sample on
// in DrawMainPage.
constexpr int kTextSampleRect = 82;
// Alpha for a hover drawn from the on picture when there is no hover picture: 128 of 255, roughly
// half seen.
constexpr int32_t kHalfSeen = 128;

// Draws the rect's own area of the picture at the same place offset by the screen origin; width
// and height are subtracted in 64 bits before narrowing.
void DrawPart(const PictureParts& parts, const DefinedRect& r) {
  DrawPicturePart(parts, gScreenOriginX + r.left, gScreenOriginY + r.top, r.left, r.top,
                  static_cast<int32_t>(int64_t{r.right} - r.left),
                  static_cast<int32_t>(int64_t{r.bottom} - r.top));
}

// Converts a ConfigRect into the DefinedRect that DrawPart takes, using the same four edges.
void DrawRectFrom(const PictureParts& parts, const ConfigRect& r) {
  DrawPart(parts, {r.left, r.top, r.right, r.bottom});
}

// The hovered arrow of the hovered slider, from the same picture.
void DrawHoveredArrow(const PictureParts& parts, int rect) {
  const ConfigScreenState& screen = gConfigScreen;
  const ConfigRect& r = ConfigRectAt(rect);
  // hovered counts from 1, so rect 5 is hovered when it holds 6; nothing is drawn unless an arrow
  // is also under the mouse.
  if (screen.hovered != rect + 1 || screen.arrow == kNoArrow) return;
  if (r.type != kArrowSlider && r.type != kVoiceArrowSlider) return;
  DrawPart(parts, SliderArrowRect(rect, screen.arrow));
}

// The rect's own "CFG_OM" picture, when it has one that exists.
const ImagePair* HoverPictureOf(int rect) {
  // The picture number is 1-based: 0, negatives and anything past kConfigHoverPictures mean none.
  const int32_t n = ConfigRectAt(rect).picture;
  if (n < 1 || n > kConfigHoverPictures) return nullptr;
  const ImagePair& pair = gConfigScreen.hover_pictures[static_cast<size_t>(n - 1)];
  // An image of -1 marks a hover picture that was never loaded.
  return pair.image == -1 ? nullptr : &pair;
}

// A setting drawn as the lit rect first + value, only while the value lies in its group.
void DrawChoice(int first, int32_t value, int32_t count) {
  // Example: DrawChoice(11, skip mode 2, 3) lights rect 13, while a value of 3 or -1 lights
  // nothing.
  if (value >= 0 && value < count) DrawConfigItemOn(first + value);
}

// For each voice filter j, the slider is rect 100 + j and the on/off pair is 164 + 2j and 165 +
// 2j.
void DrawVoiceSection() {
  for (int j = 0; j < kVoiceFilterCount; ++j) {
    DrawConfigSlider(100 + j, gSettings[SettingVoiceVolumes + j]);
    const int on = 164 + 2 * j;
    const bool off = SettingBitSet(SettingVoiceOffBits, j);
    // With an off rect present, the pair acts as two buttons: the off rect lights while the voice
    // is off, otherwise the on rect lights. Example for j = 2: rect 169 when off, rect 168 when
    // on. A lone on rect is a toggle and is lit only while the voice is off.
    if (ConfigRectDefined(on + 1)) {
      if (ConfigRectDefined(on)) DrawConfigItemOn(on + (off ? 1 : 0));
    } else if (off) {
      DrawConfigItemOn(on);
    }
  }
}

void DrawSoundSwitches() {
  // In mode 0, switches 19..22 are lit when their setting equals gSoundSwitchLitValue; otherwise
  // each volume set k lights 250 + 2k when muted and 251 + 2k when not.
  if (gVolumeSetMode == 0) {
    for (int i = 0; i < 4; ++i) {
      if (gSettings[SettingSoundOff + i] == gSoundSwitchLitValue) DrawConfigItemOn(19 + i);
    }
    return;
  }
  for (int k = 0; k < kVolumeSetCount; ++k) {
    DrawConfigItemOn(SettingBitSet(SettingVolumeSetMutes, k) ? 250 + 2 * k : 251 + 2 * k);
  }
}

void DrawPrefixVoiceSwitches() {
  const ConfigScreenState& screen = gConfigScreen;
  // The switch lights where its off bit equals this flag: with reversed buttons it lights when the
  // bit is set, otherwise when it is clear.
  const bool lit_when_set = gSystemDefs.voice_buttons_reversed != 0;
  for (int i = 0; i < 16; ++i) {
    if (SettingBitSet(SettingPrefixVoiceOffBits, i) != lit_when_set) continue;
    DrawConfigItemOn(32 + i);
    // The hover is drawn over the lit switch, so a lit switch still shows the mouse.
    if (screen.hovered == 32 + i + 1) DrawConfigItemHover(32 + i);
  }
}

void DrawMainPage() {
  const ConfigScreenState& screen = gConfigScreen;
  const auto& g = gSettings;
  DrawChoice(0, gScreenMode, 3);
  for (int i = 0; i < 4; ++i) DrawChoice(3 + 2 * i, g[SettingTextSpeedAlt + i], 2);
  DrawChoice(11, g[SettingSkipMode], 3);
  DrawChoice(14, g[SettingRightClick], 5);
  DrawChoice(228, g[SettingMouseToButton], 2);
  DrawChoice(231, g[SettingConfigChoice], 2);
  DrawChoice(233, g[SettingMovieType], 4);
  DrawSoundSwitches();
  if (g[SettingConfigToggle] != 0) DrawConfigItemOn(31);
  DrawPrefixVoiceSwitches();
  // Rect 72 is shown only while the setting is 0: as a hover while the mouse is on it, as lit
  // otherwise.
  if (g[SettingVoiceSet2Off] == 0) {
    if (screen.hovered == 72 + 1) {
      DrawConfigItemHover(72);
    } else {
      DrawConfigItemOn(72);
    }
  }
  for (int i = 0; i < 4; ++i) DrawChoice(48 + 4 * i, g[SettingLinkedOptions + i], 4);
  for (int i = 0; i < 4; ++i) DrawChoice(73 + 2 * i, g[SettingReadColour + i], 2);
  if (g[SettingMuteAll] == gSoundSwitchLitValue) DrawConfigItemOn(230);
  for (int k = 0; k < kVolumeSetCount; ++k) DrawConfigSlider(240 + k, g[SettingVolumeSets + k]);
  // Voice controls sit on the main page only when there is no voice page rect.
  if (!ConfigRectDefined(kVoicePageRect)) DrawVoiceSection();
  DrawConfigSlider(29, g[SettingWindowAlpha]);
  // Defined choice rects replace the slider: rect 95 decides between choices 95.. and slider 71,
  // and rect 90 between choices 90.. and slider 81.
  if (ConfigRectDefined(95)) {
    DrawChoice(95, g[SettingAutoSpeed], gAutoSpeedOptions.count);
  } else {
    DrawConfigSlider(71, g[SettingAutoSpeed]);
  }
  if (ConfigRectDefined(90)) {
    DrawChoice(90, g[SettingTextSpeed], gTextSpeedOptions.count);
  } else {
    DrawConfigSlider(81, g[SettingTextSpeed]);
  }
  DrawChoice(83, g[SettingWindowColourOn], 2);
  // The three colour sliders appear only when the colour on/off rect 83 exists.
  if (ConfigRectDefined(83)) {
    DrawConfigSlider(84, g[SettingWindowColourRed]);
    DrawConfigSlider(85, g[SettingWindowColourGreen]);
    DrawConfigSlider(86, g[SettingWindowColourBlue]);
  }
  if (ConfigRectDefined(kTextSampleRect) || gSystemDefs.text_sample_type != 0) {
    DrawConfigTextSample();
  }
}

void DrawBase(ConfigScreenState& screen, int transparent) {
  // A nonzero DrawGraph result is taken as a lost graph: it is rebuilt from its image and drawn
  // once more.
  if (DrawGraph(gScreenOriginX, gScreenOriginY, screen.base.graph, transparent) == 0) return;
  RemakeGraph(screen.base);
  DrawGraph(gScreenOriginX, gScreenOriginY, screen.base.graph, transparent);
}

}  // namespace

// Lights a rect from the on picture, then adds the hovered arrow over it when this rect is the
// hovered slider.
void DrawConfigItemOn(int rect) {
  if (!ConfigRectDefined(rect)) return;
  const PictureParts& on = gConfigScreen.on;
  DrawRectFrom(on, ConfigRectAt(rect));
  DrawHoveredArrow(on, rect);
}

void DrawConfigItemHover(int rect) {
  const ConfigScreenState& screen = gConfigScreen;
  if (!ConfigRectDefined(rect)) return;
  // A hovered rect with its own hover picture is skipped here, because DrawConfigScreen draws that
  // picture last.
  if (screen.hovered != 0 && HoverPictureOf(rect) != nullptr) return;
  // Uses the hover picture at full alpha when there is one, otherwise the on picture at half
  // alpha. The blend mode is reset to 255 afterwards.
  const bool own = screen.hover.Present();
  const PictureParts& parts = own ? screen.hover : screen.on;
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, own ? 255 : kHalfSeen);
  DrawRectFrom(parts, ConfigRectAt(rect));
  DrawHoveredArrow(parts, rect);
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
}

void DrawConfigSlider(int rect, int32_t value) {
  if (!ConfigRectDefined(rect)) return;
  const ConfigScreenState& screen = gConfigScreen;
  const ConfigRect& r = ConfigRectAt(rect);
  // The value is clamped to 0..kSliderMax, while the positions below divide by 256.
  const int64_t v = std::clamp(value, 0, kSliderMax);
  const int64_t track = int64_t{r.right} - r.left;
  const int64_t step = gSystemDefs.volume_knob;
  if (step != 0) {
    // Fill mode snaps the width down to a multiple of the step. Example: track 200, step 10, value
    // 128 gives 128*200/256 = 100, then 100/10*10 = 100 px. A value of 1 gives 0, which is raised
    // to 1 so that a nonzero value stays visible.
    int64_t width = step * (v * track / 256 / step);
    if (v != 0 && width < 1) width = 1;
    DrawPicturePart(screen.on, gScreenOriginX + r.left, gScreenOriginY + r.top, r.left, r.top,
                    static_cast<int32_t>(width), r.bottom - r.top);
    return;
  }
  if (screen.knob.graph == -1) return;
  // Knob mode leaves room for the knob on the track. Example: track 200, knob 20, value 128 puts
  // the knob at left + 128*180/256 = left + 90.
  const int64_t x = r.left + v * (track - screen.knob_width) / 256;
  DrawGraph(gScreenOriginX + static_cast<int32_t>(x), gScreenOriginY + r.top, screen.knob.graph, 1);
}

void DrawConfigTextSample() {
  const ConfigScreenState& screen = gConfigScreen;
  const ConfigRect& r = ConfigRectAt(kTextSampleRect);
  // The window alpha setting is clamped to a valid alpha before use.
  const int32_t alpha = std::clamp(gSettings[SettingWindowAlpha], 0, 255);
  const int32_t width = r.right - r.left;
  const int32_t height = r.bottom - r.top;
  // Type 0 draws the sample graph, or else the background still cut at the window's position from
  // the system variables, then the window picture at the set alpha. Type 1 draws rect 82 of the on
  // picture at that alpha. Any other type draws nothing and leaves the blend mode as it was.
  switch (gSystemDefs.text_sample_type) {
    case 0:
      SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
      if (screen.sample.graph != -1) {
        DrawGraph(gScreenOriginX + r.left, gScreenOriginY + r.top, screen.sample.graph, 1);
      } else if (gBackgroundImages.still.graph != -1) {
        DrawRectGraph(gScreenOriginX + r.left, gScreenOriginY + r.top, gSystemVariables[SysWindowX],
                      gSystemVariables[SysWindowX + 1], width, height,
                      gBackgroundImages.still.graph, 0);
      }
      SetDrawBlendMode(DX_BLENDMODE_ALPHA, alpha);
      if (gTextWindowImages.window.graph != -1) {
        DrawRectGraph(gScreenOriginX + r.left, gScreenOriginY + r.top, 0, 0, width, height,
                      gTextWindowImages.window.graph, 1);
      }
      break;
    case 1:
      SetDrawBlendMode(DX_BLENDMODE_ALPHA, alpha);
      DrawRectFrom(screen.on, r);
      break;
    default:
      return;
  }
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
}

void DrawConfigScreen() {
  ConfigScreenState& screen = gConfigScreen;
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
  // With the picker open, the base is drawn with transparency 0 and the popup sits at the picker's
  // corner.
  if (screen.picker.open != 0) {
    DrawBase(screen, 0);
    if (screen.picker.popup.graph != -1) {
      DrawGraph(gScreenOriginX + screen.picker.x, gScreenOriginY + screen.picker.y,
                screen.picker.popup.graph, 1);
    }
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 255);
    return;
  }
  DrawBase(screen, 1);
  // -1 when nothing is hovered.
  const int hovered = screen.hovered - 1;
  // The hover goes under the page's lit items, and the rect's own hover picture goes over
  // everything, offset by picture_x/picture_y from the rect's corner.
  if (hovered >= 0) DrawConfigItemHover(hovered);
  if (screen.voice_page != 0) {
    DrawVoiceSection();
  } else {
    DrawMainPage();
  }
  if (hovered >= 0) {
    if (const ImagePair* picture = HoverPictureOf(hovered); picture && picture->graph != -1) {
      const ConfigRect& r = ConfigRectAt(hovered);
      DrawGraph(gScreenOriginX + r.left + r.picture_x, gScreenOriginY + r.top + r.picture_y,
                picture->graph, 1);
    }
  }
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 255);
}
