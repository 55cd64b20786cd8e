#include "core/registry_settings.h"

#include "core/game_config.h"
#include "platform/registry.h"
#include "script/variables.h"

int32_t gScreenMode = 0;
FullScreenSize gFullScreenSize;
FontSettings gFontSettings;
FontMetrics gFontMetrics;
int32_t gAnimSafeDelay = 3;
int32_t gNamesChanged = 0;

namespace {

// A second of pause around every movie restart is already far more than a player would accept.
constexpr int32_t kMaxAnimSafeDelay = 100;
constexpr int32_t kMaxBaseFontSize = 255;

// Setting (G) and the record cell that holds its default.
struct SettingDefault {
  int setting;
  int cell;
};
constexpr SettingDefault kSettingDefaults[] = {
    {66, 246},                        // right click
    {63, 247},                        // a click keeps the voice
    {54, 248},                        // read-text colour
    {55, 249},                        // keep skipping
    {56, 250},                        // the wheel opens the backlog
    {67, 207},                        // window opacity
    {48, 253},                        // window colour R, G, B
    {47, 254}, {46, 255}, {69, 256},  // auto speed
    {58, 257},                        // text speed
    {65, 258},                        // skip mode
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
    gConfigTexts[i] = key.ReadString(gRegistrySection, kNames[i], gConfigTexts[10 + i]);
    if (gConfigTexts[i] != gConfigTexts[10 + i]) gNamesChanged = 1;
  }
  gSystemVariables[6] = gNamesChanged;  // SysNamesChanged
}

void ReadFontSettings(const RegIniFile& key) {
  gFontSettings.primitive = key.ReadInteger(gRegistrySection, "FONT_PRIMITIVE", 0);
  gFontSettings.name = key.ReadString(gRegistrySection, "FONT_NAME", "");
  gFontSettings.bold = key.ReadInteger(gRegistrySection, "FONT_BOLD", 0);
  // An adjustment that leaves no drawable glyph size counts as none.
  gFontSettings.adjust =
      ReadInRange(key, "FONT_ADJ", 0, 1 - gConfig[16], kMaxBaseFontSize - gConfig[16]);
  gFontSettings.y_adjust = key.ReadInteger(gRegistrySection, "FONT_Y_ADJ", 0);
  gFontMetrics.base_size = gConfig[16] + gFontSettings.adjust;
}

}  // namespace

void ReadRegistrySettings() {
  RegIniFile key(gRegistryKey);
  int32_t default_mode = gConfig[245] <= 2 ? gConfig[245] : 0;
  gScreenMode = ReadInRange(key, "CFG_SCR", default_mode, 0, 2);
  gSettings[57] = key.ReadInteger(gRegistrySection, "SOUND_GLOBAL", gConfig[251]);
  gFullScreenSize.width = key.ReadInteger(gRegistrySection, "FS_X", 0);
  gFullScreenSize.height = key.ReadInteger(gRegistrySection, "FS_Y", 0);
  if (gFullScreenSize.width <= 0 || gFullScreenSize.height <= 0) gFullScreenSize = {};
  ReadPlayerNames(key);
  gSettings[52] = key.ReadInteger(gRegistrySection, "MOVIE_TYPE", 0);
  gAnimSafeDelay = ReadInRange(key, "ANIM_SAFE", 3, 0, kMaxAnimSafeDelay);
  ReadFontSettings(key);

  if (gConfig[256] == 0) gConfig[256] = 127;
  if (gConfig[257] == 0) gConfig[257] = 100;
  for (const SettingDefault& d : kSettingDefaults) gSettings[d.setting] = gConfig[d.cell];
}
