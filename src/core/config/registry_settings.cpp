/*
 * Loads per-user values from the registry, each with a default taken from the configuration
 * record, into the engine's globals. ReadInRange falls back to the default for any value outside
 * its bounds. The font adjustment is bounded by the record's base font size. The speed defaults
 * are patched before CopySettingDefaults copies record cells into gSettings.
 */
#include "core/config/registry_settings.h"

#include "core/config/game_config.h"
#include "platform/registry.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

// A second of pause around every movie restart is already far more than a player would accept.
constexpr int32_t kMaxAnimSafeDelay = 100;
// The largest base size plus adjustment that the FONT_ADJ bounds allow.
constexpr int32_t kMaxBaseFontSize = 255;

// Setting (G) and the record cell that holds its default.
struct SettingDefault {
  int setting;
  int cell;
};
// Each row copies record cell `cell` into gSettings[setting]; CopySettingDefaults runs all twelve.
constexpr SettingDefault kSettingDefaults[] = {
    {SettingRightClick, 246},      {SettingClickKeepsVoice, 247},   {SettingReadColour, 248},
    {SettingKeepSkip, 249},        {SettingWheelBacklog, 250},      {SettingWindowAlpha, 207},
    {SettingWindowColourRed, 253}, {SettingWindowColourGreen, 254}, {SettingWindowColourBlue, 255},
    {SettingAutoSpeed, 256},       {SettingTextSpeed, 257},         {SettingSkipMode, 258},
};

int32_t ReadInRange(const RegIniFile& key, const char* name, int32_t default_value, int32_t low,
                    int32_t high) {
  int32_t value = key.ReadInteger(gRegistrySection, name, default_value);
  return value >= low && value <= high ? value : default_value;
}

void ReadPlayerNames(const RegIniFile& key) {
  static const char* const kNames[] = {"NAME1", "NAME2", "NAME3", "NAME4"};
  gNamesChanged = 0;
  for (int i = 0; i < 4; ++i) {
    // Texts 10 to 13 hold the default names and texts 0 to 3 the current ones; any difference sets
    // the flag.
    gConfigTexts[i] = key.ReadString(gRegistrySection, kNames[i], gConfigTexts[10 + i]);
    if (gConfigTexts[i] != gConfigTexts[10 + i]) gNamesChanged = 1;
  }
  gSystemVariables[SysNamesChanged] = gNamesChanged;
}

void ReadFontSettings(const RegIniFile& key) {
  gFontSettings.primitive = key.ReadInteger(gRegistrySection, "FONT_PRIMITIVE", 0);
  gFontSettings.name = key.ReadString(gRegistrySection, "FONT_NAME", "");
  gFontSettings.bold = key.ReadInteger(gRegistrySection, "FONT_BOLD", 0);
  // An adjustment that leaves no drawable glyph size counts as none.
  gFontSettings.adjust = ReadInRange(key, "FONT_ADJ", 0, 1 - gConfig[CfgBaseFontSize],
                                     kMaxBaseFontSize - gConfig[CfgBaseFontSize]);
  gFontSettings.y_adjust = key.ReadInteger(gRegistrySection, "FONT_Y_ADJ", 0);
  // For example, with a base size of 16 the adjustment is held to -15..239, so base_size stays
  // within 1..255.
  gFontMetrics.base_size = gConfig[CfgBaseFontSize] + gFontSettings.adjust;
}

}  // namespace

void ReadRegistrySettings() {
  RegIniFile key(gRegistryKey);
  // A record default above the known modes falls back to window mode, and a stored mode outside
  // window..maximised reads as that default.
  int32_t default_mode =
      gConfig[CfgDefaultScreenMode] <= kMaximisedMode ? gConfig[CfgDefaultScreenMode] : kWindowMode;
  gScreenMode = ReadInRange(key, "CFG_SCR", default_mode, kWindowMode, kMaximisedMode);
  gSettings[SettingPlayInactive] =
      key.ReadInteger(gRegistrySection, "SOUND_GLOBAL", gConfig[CfgDefaultSoundGlobal]);
  gFullScreenSize.width = key.ReadInteger(gRegistrySection, "FS_X", 0);
  gFullScreenSize.height = key.ReadInteger(gRegistrySection, "FS_Y", 0);
  // A size with only one positive side is dropped as a whole.
  if (gFullScreenSize.width <= 0 || gFullScreenSize.height <= 0) gFullScreenSize = {};
  ReadPlayerNames(key);
  gSettings[SettingMovieType] = key.ReadInteger(gRegistrySection, "MOVIE_TYPE", 0);
  gAnimSafeDelay = ReadInRange(key, "ANIM_SAFE", 3, 0, kMaxAnimSafeDelay);
  ReadFontSettings(key);

  // A zero auto or text speed default is replaced by 127 or 100 before the setting defaults are
  // copied.
  if (gConfig[CfgDefaultAutoSpeed] == 0) gConfig[CfgDefaultAutoSpeed] = 127;
  if (gConfig[CfgDefaultTextSpeed] == 0) gConfig[CfgDefaultTextSpeed] = 100;
  CopySettingDefaults();
}

void CopySettingDefaults() {
  for (const SettingDefault& d : kSettingDefaults) gSettings[d.setting] = gConfig[d.cell];
}
