#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The title's configuration record "_CONFIG.ZLK" (4096 bytes) and the per-user registry values,
// read once at start-up. Read-only afterwards, except the player names and the registry values
// that other screens write back.

inline constexpr size_t kConfigRecordSize = 4096;
inline constexpr int kConfigCellCount = 261;
inline constexpr int kConfigTextCellCount = 14;
inline constexpr int kConfigRectCount = 300;

// `gConfig` cells 14..260: integers at their cell numbers (cells 0..13 stay 0 here).
extern std::array<int32_t, kConfigCellCount> gConfig;
// `gConfig` cells 0..13: texts. 0..3 the current player names, 4..8 spare texts kept in slot
// files, 9 the save description, 10..13 the default player names.
extern std::array<std::string, kConfigTextCellCount> gConfigTexts;

extern std::string gGameName;
extern std::string gWindowTitle;
extern std::string gRegistryKey;      // below "Software\"
extern std::string gRegistrySection;  // of the game's registry values
extern int32_t gScreenWidth;
extern int32_t gScreenHeight;
// 0..3 pick 640 x 480, 800 x 600, 1024 x 768 or 1280 x 720; other values keep the record's size.
extern int32_t gScreenSizePreset;

extern std::array<int32_t, 32> gBgmLoopPositions;  // loop start of music tracks 1..32, in ms

// The face picture's placement from the record.
struct FaceConfig {
  int32_t anchor_x = 0;  // 0..2
  int32_t anchor_y = 0;  // 0..2
  int32_t base_x = 0;
  int32_t base_y_offset = 0;
  int32_t shrinks_text = 0;
};
extern FaceConfig gFaceConfig;

struct RubyLayout {
  int32_t size = 10;
  int32_t offset = 7;
};
extern RubyLayout gRubyLayout;

extern int32_t gRightClickVariant;
extern int32_t gSoundSwitchLitValue;
extern int32_t gVolumeSetMode;
extern int32_t gReplayButtonStyle;     // quick buttons 5..8 in a replay: 1 hidden, 2 half shown
extern int32_t gQuickButtonGrowLimit;  // 0: no hover growth
extern int32_t gLoopSeFollowsSeVolume;

// Non-zero: standing characters take their x from gSpriteXTable (1 + 2 + 3 + 4 + 5 values, for
// one to five characters), already scaled from percent when the mode is 1.
extern int32_t gSpriteXTableMode;
extern std::array<int32_t, 15> gSpriteXTable;

extern std::array<std::string, 16> gVoicePrefixes;   // upper-cased; empty ends the list
extern std::array<int32_t, 16> gVoicePrefixFactors;  // 256 when the record holds 0
extern std::array<int32_t, 4> gOptionVariables;      // VariableIndex of linked options
extern std::array<int32_t, 12> gSliderArrowOffsets;  // the record gives 0..5
extern std::array<int32_t, 6> gKeyDisable;           // W, S/L, A, R, Up/Down, PgUp/PgDn

// A hot rectangle of the settings screen.
struct ConfigRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t type = 0;     // 0 none, 1 button, 2/3 sliders with the first/second arrow layout
  int32_t picture = 0;  // hover picture number, 0 none
  int32_t picture_x = 0;
  int32_t picture_y = 0;
};
extern std::array<ConfigRect, kConfigRectCount> gConfigRects;

// What LoadGameConfig answers.
enum GameConfigResult : int {
  kGameConfigRead = 0,
  kGameConfigMissing = 1,    // "_CONFIG.ZLK" cannot be opened
  kGameConfigBadScreen = 2,  // the record gives no usable screen size
};

// Makes `title_folder` the current folder when it exists (an empty name keeps the current one),
// reads "_CONFIG.ZLK" from there (a short file reads as if padded with zeros), then the registry
// values. When the shipped heart picture cannot be loaded the heart glyph is drawn as text.
int LoadGameConfig(std::string_view title_folder);
// The one-line reason for a start-up failure that LoadGameConfig reported.
std::string_view GameConfigFailureText(int result);

// Fills the record's globals from exactly kConfigRecordSize bytes, with the fix-ups that follow
// the table (size preset, scaled x table and anchor line, defaults for zeros, key and section
// fallbacks, settings-item types). False when the screen size is unusable.
bool DecodeGameConfig(const uint8_t* record);
