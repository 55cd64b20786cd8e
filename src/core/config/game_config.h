#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/backend.h"

// The title's configuration record "_CONFIG.ZLK" (4096 bytes) and the per-user registry values,
// read once at start-up. Read-only afterwards, except the player names and the registry values
// that other screens write back.

inline constexpr size_t kConfigRecordSize = 4096;
inline constexpr int kConfigCellCount = 261;
inline constexpr int kConfigTextCellCount = 14;
inline constexpr int kConfigRectCount = 300;

// `gConfig` cells 14..260: integers at their cell numbers (cells 0..13 stay 0 here).
inline std::array<int32_t, kConfigCellCount> gConfig{};
// The integer cells the engine reads by number.
inline constexpr int CfgMessageFace = 14;   // 0 Mincho, 1 Gothic
inline constexpr int CfgPreferMeiryo = 15;  // non-zero: Meiryo when installed
inline constexpr int CfgBaseFontSize = 16;
inline constexpr int CfgCharPitch = 17;          // of the message window, kind 0
inline constexpr int CfgTextAreaWidth = 25;      // of the message window, kind 0
inline constexpr int CfgSeparateNameBox = 41;    // the speaker name has a box of its own
inline constexpr int CfgCentreSpeakerName = 42;  // centred in the name image
inline constexpr int CfgNamePlateX = 45;
inline constexpr int CfgNamePlateY = 46;
inline constexpr int CfgNameImageWidth = 47;
inline constexpr int CfgNameImageHeight = 48;
inline constexpr int CfgNameOffsetX = 49;  // of the name in its box
inline constexpr int CfgNameOffsetY = 50;
inline constexpr int CfgSpeakerBracketMode = 51;  // the compiler's speaker brackets
// Quote indent: message text starts 2 columns in, except a line opening with a bracket.
inline constexpr int CfgQuoteIndent = 91;
// Auto wait accumulates; the compiler's alternative page waits (2: a page end after text).
inline constexpr int CfgAutoWaitAccumulates = 93;
// 0 resizable and shrunk to fit a low work area, 1 fixed size, other resizable without the fit.
inline constexpr int CfgWindowSizing = 95;
inline constexpr int CfgCompilerHashTexts = 96;  // texts starting with "#" are only looked up
inline constexpr int CfgThumbnailWidth = 126;    // of the save thumbnails
inline constexpr int CfgThumbnailHeight = 127;
inline constexpr int CfgSaveColumns = 177;
inline constexpr int CfgSaveRows = 178;
inline constexpr int CfgSavePages = 179;
inline constexpr int CfgAutoSavePage = 180;   // 1-based, 0 none
inline constexpr int CfgQuickSavePage = 181;  // 1-based, 0 none
inline constexpr int CfgTextColours = 182;    // eight text colours (RGB)
inline constexpr int CfgHeartPicture = 190;   // non-zero: the heart glyph is drawn as a picture
// Standing characters' vertical anchoring: 0 bottom of the screen, 1 top, 2 a line.
inline constexpr int CfgSpriteAnchorMode = 203;
inline constexpr int CfgSpriteAnchorFactor = 204;   // percent of the height above the line
inline constexpr int CfgSpriteAnchorLine = 205;     // percent of the screen height, then pixels
inline constexpr int CfgSpriteAnchorOffset = 206;   // added to the bottom anchor
inline constexpr int CfgDefaultVolumes = 208;       // master, music, voice, sound effect, fifth
inline constexpr int CfgDefaultVoiceVolumes = 213;  // 32 voice volumes
inline constexpr int CfgDefaultScreenMode = 245;    // "CFG_SCR"
inline constexpr int CfgDefaultSoundGlobal = 251;   // "SOUND_GLOBAL"
inline constexpr int CfgDefaultAutoSpeed = 256;
inline constexpr int CfgDefaultTextSpeed = 257;

// What the record's zeros in the slot layout stand for.
inline constexpr int32_t kDefaultSaveColumns = 2;
inline constexpr int32_t kDefaultSaveRows = 5;
inline constexpr int32_t kDefaultSavePages = 10;
// The save/load screen has tabs for 20 pages, and there are 200 slot files.
inline constexpr int32_t kSavePageLimit = 20;
inline constexpr int32_t kSaveSlotLimit = 200;

// The record's two text layouts: the normal window's and the full-screen text's.
struct TextLayoutCells {
  int pitch;
  int line_height;
  int chars_per_line;
  int lines;
  int window_x;
  int window_y;
  int area_width;
  int area_height;
  int offset_x;
  int offset_y;
};
inline constexpr TextLayoutCells kNormalTextLayout{17, 18, 19, 20, 23, 24, 25, 26, 27, 28};
inline constexpr TextLayoutCells kFullScreenTextLayout{29, 30, 31, 32, 35, 36, 37, 38, 39, 40};

// `gConfig` cells 0..13: texts. 0..3 the current player names, 4..8 spare texts kept in slot
// files, 9 the save description, 10..13 the default player names.
inline std::array<std::string, kConfigTextCellCount> gConfigTexts;
inline constexpr int CfgSaveDescription = 9;  // TITLE sets it

inline std::string gGameName;
inline std::string gWindowTitle;
inline std::string gRegistryKey;      // below "Software\"
inline std::string gRegistrySection;  // of the game's registry values
inline int32_t gScreenWidth = 0;
inline int32_t gScreenHeight = 0;
// 0..3 pick 640 x 480, 800 x 600, 1024 x 768 or 1280 x 720; other values keep the record's size.
inline int32_t gScreenSizePreset = 0;

inline std::array<int32_t, 32> gBgmLoopPositions{};  // loop start of music tracks 1..32, in ms

// The face picture's placement from the record.
struct FaceConfig {
  int32_t anchor_x = 0;  // 0..2
  int32_t anchor_y = 0;  // 0..2
  int32_t base_x = 0;
  int32_t base_y_offset = 0;
  int32_t shrinks_text = 0;
};
inline FaceConfig gFaceConfig;

struct RubyLayout {
  int32_t size = 10;
  int32_t offset = 7;
};
inline RubyLayout gRubyLayout;

inline int32_t gRightClickVariant = 0;
inline int32_t gSoundSwitchLitValue = 0;
inline int32_t gVolumeSetMode = 0;
inline int32_t gReplayButtonStyle = 0;     // quick buttons 5..8 in a replay: 1 hidden, 2 half shown
inline int32_t gQuickButtonGrowLimit = 0;  // 0: no hover growth
inline int32_t gLoopSeFollowsSeVolume = 0;

// Non-zero: standing characters take their x from gSpriteXTable (1 + 2 + 3 + 4 + 5 values, for
// one to five characters), already scaled from percent when the mode is 1.
inline int32_t gSpriteXTableMode = 0;
inline std::array<int32_t, 15> gSpriteXTable{};

inline std::array<std::string, 16> gVoicePrefixes;     // upper-cased; empty ends the list
inline std::array<int32_t, 16> gVoicePrefixFactors{};  // 256 when the record holds 0
inline std::array<int32_t, 4> gOptionVariables{};      // VariableIndex of linked options
inline std::array<int32_t, 12> gSliderArrowOffsets{};  // the record gives 0..5
inline std::array<int32_t, 6> gKeyDisable{};           // W, S/L, A, R, Up/Down, PgUp/PgDn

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
inline std::array<ConfigRect, kConfigRectCount> gConfigRects;

// What LoadGameConfig answers.
enum GameConfigResult : int {
  kGameConfigRead = 0,
  kGameConfigMissing = 1,     // "_CONFIG.ZLK" cannot be opened
  kGameConfigBadScreen = 2,   // the record gives no usable screen size
  kGameConfigShort = 3,       // the file is shorter than a record (empty included)
  kGameConfigOutOfRange = 4,  // a value the engine cannot hold (see FindConfigFaults)
};

// Makes `title_folder` the current folder when it exists (an empty name keeps the current one),
// reads "_CONFIG.ZLK" from there, then the registry values. When the shipped heart picture cannot
// be loaded the heart glyph is drawn as text.
int LoadGameConfig(std::string_view title_folder);
// The one-line reason for a start-up failure that LoadGameConfig reported: which file, and why
// (missing, in a folder that is no title, too short, the fields of an unusable screen size or of
// a value out of its range).
std::string GameConfigFailureText(int result);

// The screen a record gives: presets 0..3 pick their size, any other keeps width and height.
ScreenSize RecordScreenSize(int32_t preset, int32_t width, int32_t height);

// Fills the record's globals from exactly kConfigRecordSize bytes, with the fix-ups that follow
// the table (size preset, scaled x table and anchor line, defaults for zeros, key and section
// fallbacks, settings-item types). False when the screen size is unusable.
bool DecodeGameConfig(const uint8_t* record);
