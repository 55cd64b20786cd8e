/*
 * Unit tests for the loader of the 4096-byte _CONFIG.ZLK record. ConfigWriter builds a record
 * field by field by name. The fixture either hands those bytes straight to DecodeGameConfig, or
 * writes a prefix of them into a temporary title directory and calls LoadGameConfig.
 * LoadGameConfig also reads settings from a registry ini file kept under XDG_CONFIG_HOME. The
 * tests pin where each field lands in gConfig and the other globals, the fix-ups after the table,
 * the failure codes and texts, and that the field table fits the record without two fields sharing
 * a byte.
 */
#include "core/config/game_config.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "common/sjis.h"
#include "core/config/config_fields.h"
#include "core/config/config_writer.h"
#include "core/config/registry_settings.h"
#include "core/pictures/heart_picture.h"
#include "platform/registry.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "temp_dir.h"

namespace {

class GameConfigTest : public ::testing::Test {
 protected:
  // Points XDG_CONFIG_HOME into the test's own directory, so registry reads and writes go to
  // xdg/zolt/registry.ini there. It then sets preset 1 (800 x 600) and both names, so an otherwise
  // blank record decodes. The registry fallback test relies on "Game" and "Title" staying set
  // here.
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", (dir_.Path() / "xdg").c_str(), 1);
    Set("screen_size_preset", {1});
    Text("game_name", "Game");
    Text("window_title", "Title");
  }

  // Writes values into consecutive elements of the named field, starting at element `first`; a
  // refused write fails the test with the writer's own error text.
  void Set(std::string_view field, std::initializer_list<int64_t> values, size_t first = 0) {
    ASSERT_TRUE(writer_.Set(field, values, first)) << writer_.Error();
  }
  void Text(std::string_view field, std::string_view bytes, size_t index = 0) {
    ASSERT_TRUE(writer_.SetText(field, bytes, index)) << writer_.Error();
  }
  // Decodes the in-memory record directly, with no file, no working-directory change and no
  // registry.
  bool Decode() { return DecodeGameConfig(writer_.Record().data()); }
  // Saves only the first `size` bytes, so the short-record test can cut the file. Returns
  // LoadGameConfig's kGameConfig* code.
  int Load(size_t size = kConfigRecordSize) {
    std::vector<uint8_t> bytes(writer_.Record().begin(), writer_.Record().begin() + size);
    dir_.Write("title/_CONFIG.ZLK", bytes);
    return LoadGameConfig((dir_.Path() / "title").string());
  }
  void WriteRegistry(std::string_view text) { dir_.Write("xdg/zolt/registry.ini", text); }

  TempDir dir_;
  ConfigWriter writer_;
};

// Presets 0..3 choose a fixed size; 4 and any other value, 255 included, use the recorded 1000 x
// 500.
TEST_F(GameConfigTest, SizePresetsOverrideTheRecordedSize) {
  Set("screen_width", {1000});
  Set("screen_height", {500});
  const struct {
    int preset;
    int32_t width;
    int32_t height;
  } cases[] = {{0, 640, 480},  {1, 800, 600},  {2, 1024, 768},
               {3, 1280, 720}, {4, 1000, 500}, {255, 1000, 500}};
  for (const auto& c : cases) {
    // The writer keeps every earlier Set, so only the preset differs between decodes in this loop.
    Set("screen_size_preset", {c.preset});
    ASSERT_TRUE(Decode());
    EXPECT_EQ(gScreenWidth, c.width) << "preset " << c.preset;
    EXPECT_EQ(gScreenHeight, c.height) << "preset " << c.preset;
  }
}

TEST_F(GameConfigTest, ScreenSizeOfZeroOrLessIsAStartUpFailureNamingThePreset) {
  Set("screen_size_preset", {4});
  Set("screen_width", {800});
  Set("screen_height", {-600});
  EXPECT_EQ(Load(), kGameConfigBadScreen);
  EXPECT_EQ(GameConfigFailureText(kGameConfigBadScreen),
            "_CONFIG.ZLK gives screen_size_preset 4, no preset (0..3), with screen_width x "
            "screen_height 800 x -600 (each 1 or more)");
  // The limit is inclusive at 1: a height of 0 is refused and a height of 1 passes.
  Set("screen_height", {0});
  EXPECT_FALSE(Decode());
  Set("screen_height", {1});
  EXPECT_TRUE(Decode());
}

TEST_F(GameConfigTest, RecordsPastTheSaveLimitsAreAStartUpFailureNamingTheField) {
  // An 800 x 600 thumbnail exactly fills the 800 x 600 screen of preset 1, so it is accepted.
  Set("save_thumbnail", {800, 600});
  Set("save_pages", {20});
  EXPECT_EQ(Load(), kGameConfigRead);
  Set("save_thumbnail", {801, 600});
  EXPECT_EQ(Load(), kGameConfigOutOfRange);
  EXPECT_EQ(GameConfigFailureText(kGameConfigOutOfRange),
            "_CONFIG.ZLK gives save_thumbnail 801 x 600, larger than the 800 x 600 screen (width "
            "0..800, height 0..600)");
  // save_rows is never set here, yet it reads as 5, so 3 columns x 5 rows x 20 pages gives 300
  // slots, above 200.
  Set("save_thumbnail", {80, 60});
  Set("save_columns", {3});
  EXPECT_EQ(Load(), kGameConfigOutOfRange);
  EXPECT_EQ(GameConfigFailureText(kGameConfigOutOfRange),
            "_CONFIG.ZLK gives save_columns x save_rows x save_pages 3 x 5 x 20 = 300 slots (at "
            "most 200)");
}

// A ring page past the pages plays (quick load finds its saves); one whose ring would reach past
// slot 200 is refused.
TEST_F(GameConfigTest, ARingPastTheLastSlotIsAStartUpFailureNamingTheField) {
  // Slots here run 10 to a page, so a page's ring covers (page-1)*10+1 .. page*10. Page 20 ends at
  // slot 200 and is accepted even though only 5 pages are shown.
  Set("save_pages", {5});
  Set("quick_save_page", {20});
  Set("auto_save_page", {6});
  EXPECT_EQ(Load(), kGameConfigRead);
  Set("quick_save_page", {21});
  EXPECT_EQ(Load(), kGameConfigOutOfRange);
  EXPECT_EQ(GameConfigFailureText(kGameConfigOutOfRange),
            "_CONFIG.ZLK gives quick_save_page 21, whose ring takes slots 201..210, past slot 200");
  // quick_save_page goes back to 0 so that only auto_save_page can fail. With 3 x 1 = 3 slots a
  // page, page 67 takes 66*3+1 = 199 through 201.
  Set("quick_save_page", {0});
  Set("save_columns", {3});
  Set("save_rows", {1});
  Set("auto_save_page", {67});
  EXPECT_EQ(Load(), kGameConfigOutOfRange);
  EXPECT_EQ(GameConfigFailureText(kGameConfigOutOfRange),
            "_CONFIG.ZLK gives auto_save_page 67, whose ring takes slots 199..201, past slot 200");
}

// The directory exists but holds no record.
TEST_F(GameConfigTest, MissingRecordIsReportedBeforeAnythingElse) {
  std::filesystem::create_directories(dir_.Path() / "title");
  EXPECT_EQ(LoadGameConfig((dir_.Path() / "title").string()), kGameConfigMissing);
  // LoadGameConfig changes the working directory to the title directory even when it then fails.
  EXPECT_EQ(std::filesystem::current_path(), dir_.Path() / "title");
  EXPECT_NE(GameConfigFailureText(kGameConfigMissing), "");
}

TEST_F(GameConfigTest, RecordIsFoundWhateverTheCaseOfItsName) {
  dir_.Write("title/_config.zlk", writer_.Record());
  EXPECT_EQ(LoadGameConfig((dir_.Path() / "title").string()), kGameConfigRead);
  EXPECT_EQ(gGameName, "Game");
}

// Sets fields across the whole record, then checks the cells and globals each one reaches after
// decoding.
TEST_F(GameConfigTest, FieldsLandInTheirCellsAndGlobals) {
  Set("text_window", {24, 36, 22, 4, 600, 160, 20, 420, 560, 140, 20, 10});
  // Element 11 of full_text_window reaches cell 40. In the same way, quick_button_x and
  // quick_button_y from element 14 reach cells 67, 68 and 83, 84.
  Set("full_text_window", {-1}, 11);
  Set("quick_button_x", {10, 11}, 14);
  Set("quick_button_y", {20, 21}, 14);
  // The x values land in cells 163..165 and the y values in 166..168.
  Set("save_text_x", {1, 2, 3});
  Set("save_text_y", {4, 5, 6});
  Set("click_wait_back_and_forth", {1});
  Set("save_text_option_170", {9});
  // Element 7 lands in cell 189, read as all 32 bits.
  Set("text_colours", {0xFF112233}, 7);
  Set("face_base_x", {-5});
  Set("face_anchor_y", {2});
  // 65535 survives, so loop positions come through as unsigned 16-bit values.
  Set("bgm_loop_positions", {65535}, 31);
  Set("option_variables", {0, 0, 0, 40001});
  Set("choice_center_y", {300});
  Set("choice_center_x", {400});
  // Element 31 of the volumes reaches cell 244.
  Set("default_voice_volumes", {200}, 31);
  Set("key_disable", {1}, 5);
  Set("slider_arrow_offsets", {1, 2, 3, 4, 5, 6});
  Set("right_click_variant", {3});
  Set("save_rows", {7});
  Set("ruby_size", {12});
  // Player name 3 is config text 13, so player names start at config text 10.
  Text("player_names", Sjis("花子"), 3);
  // Set before decoding to show that the fix-ups overwrite cell 96 rather than merely leaving it
  // at zero.
  gConfig[96] = 5;
  ASSERT_TRUE(Decode());

  const int32_t text_window[] = {24, 36, 22, 4, 600, 160, 20, 420, 560, 140, 20, 10};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(gConfig[17 + i], text_window[i]) << "cell " << 17 + i;
  EXPECT_EQ(gConfig[40], -1);
  EXPECT_EQ(gConfig[67], 10);
  EXPECT_EQ(gConfig[68], 11);
  EXPECT_EQ(gConfig[83], 20);
  EXPECT_EQ(gConfig[84], 21);
  EXPECT_EQ((std::array{gConfig[163], gConfig[164], gConfig[165], gConfig[166], gConfig[167],
                        gConfig[168]}),
            (std::array{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(gConfig[85], 1);
  EXPECT_EQ(gConfig[94], 1);
  // The single save_text_option_170 value fills both cell 170 and cell 171.
  EXPECT_EQ(gConfig[170], 9);
  EXPECT_EQ(gConfig[171], 9);
  EXPECT_EQ(static_cast<uint32_t>(gConfig[189]), 0xFF112233u);
  EXPECT_EQ(gFaceConfig.base_x, -5);
  EXPECT_EQ(gFaceConfig.anchor_y, 2);
  EXPECT_EQ(gBgmLoopPositions[31], 65535);
  EXPECT_EQ(gOptionVariables[3], 40001);
  // choice_center_y is the field that reaches cell 192, and choice_center_x reaches 193.
  EXPECT_EQ(gConfig[192], 300);
  EXPECT_EQ(gConfig[193], 400);
  EXPECT_EQ(gConfig[244], 200);
  EXPECT_EQ(gKeyDisable[5], 1);
  EXPECT_EQ(gSliderArrowOffsets[5], 6);
  EXPECT_EQ(gRightClickVariant, 3);
  EXPECT_EQ(gConfigTexts[13], Sjis("花子"));
  EXPECT_EQ(gGameName, "Game");
  EXPECT_EQ(gWindowTitle, "Title");
  // The fix-ups that follow the table.
  EXPECT_EQ(gConfig[96], 0);
  EXPECT_EQ(gConfig[177], 2);
  EXPECT_EQ(gConfig[178], 7);
  EXPECT_EQ(gConfig[179], 0);  // the save screen reads 0 pages as 10 itself
  // The ruby size comes from the record; the offset of 7 is worked out by the decoder, since no
  // offset is written.
  EXPECT_EQ(gRubyLayout.size, 12);
  EXPECT_EQ(gRubyLayout.offset, 7);
}

// Written byte by byte at the record's own offsets, without the field table the decoder reads.
class LiteralRecord {
 public:
  LiteralRecord& Text(size_t offset, std::string_view text) {
    std::copy(text.begin(), text.end(), bytes_.begin() + static_cast<ptrdiff_t>(offset));
    return *this;
  }
  // Each setter returns the record so that writes can be chained; every unwritten byte stays 0.
  LiteralRecord& Byte(size_t offset, int value) {
    bytes_[offset] = static_cast<uint8_t>(value);
    return *this;
  }
  // Little-endian, low byte first. For example, -1 becomes FF FF, which a signed 16-bit read
  // returns as -1.
  LiteralRecord& Short(size_t offset, int value) {
    return Byte(offset, value & 0xFF).Byte(offset + 1, (value >> 8) & 0xFF);
  }
  // The low half is written first, so 0xFF112233 is stored as the bytes 33 22 11 FF.
  LiteralRecord& Long(size_t offset, uint32_t value) {
    return Short(offset, static_cast<int>(value & 0xFFFF))
        .Short(offset + 2, static_cast<int>(value >> 16));
  }
  const uint8_t* Data() const { return bytes_.data(); }

 private:
  std::vector<uint8_t> bytes_ = std::vector<uint8_t>(kConfigRecordSize, 0);
};

// Pins the byte offsets on their own, so a wrong entry in the field table cannot pass by agreeing
// with the writer.
TEST(GameConfigRecord, FieldsAreReadAtTheirOffsets) {
  LiteralRecord record;
  record.Text(0, "Game").Text(64, "Title").Text(128, "Key").Text(160, "Section");
  // The 16-byte name at 192 + 2*16 becomes config text 12. 40000 at 384 + 2*5 becomes loop
  // position 5, read unsigned.
  record.Text(192 + 2 * 16, "Name3").Short(384 + 2 * 5, 40000);
  record.Short(512, 900).Short(514, 700).Byte(516, 1).Byte(518, 22).Byte(520, 4);
  record.Byte(524, 2).Byte(525, 1).Byte(526, 1).Byte(527, 2);
  // 0xFD at 557 is read as a signed byte, giving face base_x -3. -1 at 560 + 2*11 becomes cell 40.
  record.Short(528 + 2 * 3, 5).Byte(557, 0xFD).Short(560 + 2 * 11, -1).Byte(609, 2);
  // Quick buttons are 4-byte (x, y) pairs, so button 15's x reaches cell 68 and its y reaches cell
  // 84.
  record.Short(624 + 4 * 15, 100).Short(624 + 4 * 15 + 2, 200);
  // Settings rectangles take 8 bytes each: left, top, right, bottom. A nonzero rectangle 3 gets
  // type 1.
  record.Short(760 + 8 * 3, 1).Short(762 + 8 * 3, 2).Short(764 + 8 * 3, 3).Short(766 + 8 * 3, 4);
  // "ab" at voice prefix 1 comes out as upper case "AB". 40005 at 1216 + 34*2 becomes option
  // variable 2.
  record.Text(1024 + 12 * 1, "ab").Short(1216 + 34 * 2, 40005);
  // Factor 2 reads 64 as written, while factor 3, left at 0, comes out as 256.
  record.Byte(1529, 4).Byte(1568 + 1, 3).Byte(1584 + 2, 64);
  // The pairs are stored x0, y0, x1, y1, x2, y2, so the values 1..6 reach cells 163, 166, 164,
  // 167, 165, 168 in that order.
  for (int i = 0; i < 6; ++i) record.Short(1744 + 2 * static_cast<size_t>(i), i + 1);
  record.Byte(1759, 9).Long(1824 + 4 * 7, 0xFF112233u).Byte(1856 + 5, 1);
  record.Short(1672 + 2 * 5, 6).Short(1872, 300).Short(1874, 400).Byte(2016 + 31, 200);
  ASSERT_TRUE(DecodeGameConfig(record.Data()));

  EXPECT_EQ(gGameName, "Game");
  EXPECT_EQ(gWindowTitle, "Title");
  EXPECT_EQ(gRegistryKey, "Key");
  EXPECT_EQ(gRegistrySection, "Section");
  EXPECT_EQ(gConfigTexts[12], "Name3");
  EXPECT_EQ(gBgmLoopPositions[5], 40000);
  EXPECT_EQ(gScreenWidth, 900);
  EXPECT_EQ(gScreenHeight, 700);
  const std::pair<int, int32_t> cells[] = {
      {14, 1},    {16, 22},   {93, 2},    {42, 1},  {51, 1},  {95, 2},  {20, 5},
      {40, -1},   {68, 100},  {84, 200},  {177, 2}, {178, 4}, {246, 3}, {163, 1},
      {166, 2},   {164, 3},   {167, 4},   {165, 5}, {168, 6}, {170, 9}, {171, 9},
      {192, 300}, {193, 400}, {244, 200}, {96, 0},
  };
  for (auto [cell, value] : cells) EXPECT_EQ(gConfig[static_cast<size_t>(cell)], value) << cell;
  EXPECT_EQ(static_cast<uint32_t>(gConfig[189]), 0xFF112233u);
  EXPECT_EQ(gFaceConfig.base_x, -3);
  EXPECT_EQ(gRightClickVariant, 2);
  EXPECT_EQ(gVoicePrefixes[1], "AB");
  EXPECT_EQ(gVoicePrefixFactors[2], 64);
  EXPECT_EQ(gVoicePrefixFactors[3], 256);
  EXPECT_EQ(gOptionVariables[2], 40005);
  EXPECT_EQ(gKeyDisable[5], 1);
  EXPECT_EQ(gSliderArrowOffsets[5], 6);
  EXPECT_EQ(gRubyLayout.size, 10);
  const ConfigRect& item = gConfigRects[3];
  EXPECT_EQ((std::array{item.left, item.top, item.right, item.bottom, item.type}),
            (std::array{1, 2, 3, 4, 1}));
}

// A cut record would play with zeros for its layout as if it were whole: it is refused, by size.
TEST_F(GameConfigTest, ShortRecordIsRefusedWithItsSize) {
  // Covers an empty file, a cut in the middle of the record, and one byte short of a whole record.
  for (size_t size : {size_t{0}, size_t{528}, kConfigRecordSize - 1}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(Load(size), kGameConfigShort);
    EXPECT_EQ(GameConfigFailureText(kGameConfigShort),
              "_CONFIG.ZLK is " + std::to_string(size) + " bytes (a record is 4096)");
  }
  // Exactly kConfigRecordSize bytes is the smallest file that is accepted.
  EXPECT_EQ(Load(kConfigRecordSize), kGameConfigRead);
}

TEST_F(GameConfigTest, TextFillingItsFieldIsCutAtTheFieldWidth) {
  std::string full(64, 'N');
  // 64 bytes fill game_name with no terminating zero. The check shows the read stops at the
  // field's width instead of running into window_title.
  Text("game_name", full);
  Text("window_title", "After");
  // Voice prefixes are upper-cased on decode. An unset factor reads as 256, while the 128 written
  // for prefix 0 is kept.
  Text("voice_prefixes", "abcd", 0);
  Text("voice_prefixes", Sjis("ツ") + "x", 1);
  Set("voice_prefix_factors", {128});
  ASSERT_TRUE(Decode());
  EXPECT_EQ(gGameName, full);
  EXPECT_EQ(gWindowTitle, "After");
  EXPECT_EQ(gVoicePrefixes[0], "ABCD");
  EXPECT_EQ(gVoicePrefixes[1], Sjis("ツ") + "X");  // the trail byte 0x63 stays
  EXPECT_EQ(gVoicePrefixes[2], "");
  EXPECT_EQ(gVoicePrefixFactors[0], 128);
  EXPECT_EQ(gVoicePrefixFactors[1], 256);
}

// In mode 1, table entries are percentages of the 800-pixel width: 50, 25 and 75 become 400, 200
// and 600.
TEST_F(GameConfigTest, XTableInPercentIsScaledByTheScreenWidth) {
  Set("sprite_x_table", {50, 25, 75}, 0);
  Set("sprite_anchor_line", {50});
  Set("sprite_x_table_mode", {1});
  ASSERT_TRUE(Decode());
  EXPECT_EQ(gSpriteXTable[0], 400);
  EXPECT_EQ(gSpriteXTable[1], 200);
  EXPECT_EQ(gSpriteXTable[2], 600);
  // The anchor line is scaled by the height instead: 50% of 600 is 300.
  EXPECT_EQ(gConfig[205], 300);

  // In mode 2 the table is kept as written.
  Set("sprite_x_table_mode", {2});
  ASSERT_TRUE(Decode());
  EXPECT_EQ(gSpriteXTable[0], 50);
}

// With no registry_key or registry_section in the record, they fall back to game_name and
// window_title.
TEST_F(GameConfigTest, RegistryKeyAndSectionFallBackToNameAndTitle) {
  ASSERT_TRUE(Decode());
  EXPECT_EQ(gRegistryKey, "Game");
  EXPECT_EQ(gRegistrySection, "Title");
  Text("registry_key", "Key");
  Text("registry_section", "Section");
  ASSERT_TRUE(Decode());
  EXPECT_EQ(gRegistryKey, "Key");
  EXPECT_EQ(gRegistrySection, "Section");
}

TEST_F(GameConfigTest, SettingsItemTypesFollowTheirRectangles) {
  Set("settings_rects_0", {1, 1, 2, 2, 0, 1, 2, 2}, 0);  // item 0 a button, item 1 not
  Set("voice_volume_rects", {1, 1, 2, 2, 1, 1, 2, 2}, 0);
  Text("voice_prefixes", "A", 0);       // item 32 yes, 33 no prefix
  Set("option_1_rects", {1, 1, 2, 2});  // item 48: option 1 has no variable
  Set("option_2_rects", {1, 1, 2, 2});  // item 52
  Set("option_variables", {0, 5});
  Set("settings_rects_82", {1, 1, 2, 2});                // item 82 never becomes a button
  Set("settings_rects_228", {0, 5, 5, 5, -3, 0, 0, 0});  // 228 no, 229 yes (left not 0)
  Set("settings_rects_231", {7, 0, 0, 0});               // 231 and 232 together
  // Decoding rebuilds the rectangles, so a picture left over from before is cleared back to 0.
  gConfigRects[5].picture = 9;
  ASSERT_TRUE(Decode());
  // Items 71 and 72 come out as buttons even though this test writes no rectangle for them.
  const std::pair<int, int> types[] = {{0, 1},   {1, 0},   {32, 1},  {33, 0},  {48, 0},
                                       {52, 1},  {82, 0},  {71, 1},  {72, 1},  {228, 0},
                                       {229, 1}, {230, 0}, {231, 1}, {232, 1}, {233, 0}};
  for (auto [item, type] : types) EXPECT_EQ(gConfigRects[item].type, type) << "item " << item;
  EXPECT_EQ(gConfigRects[229].left, -3);
  EXPECT_EQ(gConfigRects[5].picture, 0);
}

// No registry.ini exists under the fixture's XDG directory, so every setting comes from the record
// or from fixed values.
TEST_F(GameConfigTest, WithoutRegistryTheRecordGivesTheDefaults) {
  Set("default_screen_mode", {1});
  Set("default_sound_global", {3});
  Set("default_right_click", {2});
  Set("default_window_opacity", {180});
  Set("default_window_colour", {10, 20, 30});
  Set("default_skip_mode", {1});
  Set("base_font_size", {24});
  Text("player_names", "Taro", 0);
  ASSERT_EQ(Load(), kGameConfigRead);
  EXPECT_EQ(gScreenMode, 1);
  EXPECT_EQ(gSettings[SettingPlayInactive], 3);
  EXPECT_EQ(gSettings[SettingRightClick], 2);
  EXPECT_EQ(gSettings[SettingWindowAlpha], 180);
  EXPECT_EQ((std::array{gSettings[SettingWindowColourRed], gSettings[SettingWindowColourGreen],
                        gSettings[SettingWindowColourBlue]}),
            (std::array{10, 20, 30}));
  EXPECT_EQ(gSettings[SettingSkipMode], 1);
  // The auto speed of 127, text speed of 100 and movie type of 0 are not set by this test.
  EXPECT_EQ(gSettings[SettingAutoSpeed], 127);
  EXPECT_EQ(gSettings[SettingTextSpeed], 100);
  EXPECT_EQ(gSettings[SettingMovieType], 0);
  EXPECT_EQ(gConfigTexts[0], "Taro");
  EXPECT_EQ(gNamesChanged, 0);
  EXPECT_EQ(gSystemVariables[SysNamesChanged], 0);
  EXPECT_EQ(gFullScreenSize.width, 0);
  EXPECT_EQ(gAnimSafeDelay, 3);
  EXPECT_EQ(gFontSettings.name, "");
  EXPECT_EQ(gFontMetrics.base_size, 24);
}

// The values go under the record's Shift JIS registry_key, in the section that falls back to the
// window title "Title".
TEST_F(GameConfigTest, RegistryValuesAreReadUnderTheGamesKey) {
  Set("base_font_size", {24});
  Set("default_auto_speed", {60});
  Text("player_names", "Taro", 0);
  Text("player_names", Sjis("花子"), 1);
  Text("registry_key", Sjis("ソフト"));
  RegIniFile key(Sjis("ソフト"));
  ASSERT_TRUE(key.WriteInteger("Title", "CFG_SCR", 2));
  ASSERT_TRUE(key.WriteInteger("Title", "FS_X", 1920));
  ASSERT_TRUE(key.WriteInteger("Title", "FS_Y", 1080));
  ASSERT_TRUE(key.WriteString("Title", "NAME1", "Taro"));
  // NAME2 differs from the record's player name 1, and the names-changed flag then reads 1.
  ASSERT_TRUE(key.WriteString("Title", "NAME2", Sjis("表示")));
  ASSERT_TRUE(key.WriteInteger("Title", "MOVIE_TYPE", 1));
  ASSERT_TRUE(key.WriteInteger("Title", "ANIM_SAFE", 10));
  ASSERT_TRUE(key.WriteString("Title", "FONT_NAME", Sjis("ＭＳ ゴシック")));
  // FONT_ADJ is added to the record's base size: 24 + (-4) = 20.
  ASSERT_TRUE(key.WriteInteger("Title", "FONT_ADJ", -4));
  ASSERT_TRUE(key.WriteInteger("Title", "FONT_Y_ADJ", 2));
  ASSERT_TRUE(key.WriteInteger("Title", "FONT_BOLD", 1));
  ASSERT_EQ(Load(), kGameConfigRead);
  EXPECT_EQ(gScreenMode, 2);
  EXPECT_EQ(gFullScreenSize.width, 1920);
  EXPECT_EQ(gFullScreenSize.height, 1080);
  EXPECT_EQ(gConfigTexts[0], "Taro");
  EXPECT_EQ(gConfigTexts[1], Sjis("表示"));
  EXPECT_EQ(gConfigTexts[11], Sjis("花子"));
  EXPECT_EQ(gNamesChanged, 1);
  EXPECT_EQ(gSystemVariables[SysNamesChanged], 1);
  EXPECT_EQ(gSettings[SettingMovieType], 1);
  EXPECT_EQ(gSettings[SettingAutoSpeed], 60);
  EXPECT_EQ(gAnimSafeDelay, 10);
  EXPECT_EQ(gFontSettings.name, Sjis("ＭＳ ゴシック"));
  EXPECT_EQ(gFontSettings.bold, 1);
  EXPECT_EQ(gFontSettings.y_adjust, 2);
  EXPECT_EQ(gFontMetrics.base_size, 20);
}

// The ini text starts with junk bytes, and every value in the game's section is malformed or out
// of range. Each one falls back to the same value it would have without a registry.
TEST_F(GameConfigTest, DamagedRegistryValuesReadAsTheirDefaults) {
  Set("default_screen_mode", {1});
  Set("default_sound_global", {3});
  Set("base_font_size", {24});
  WriteRegistry(
      "\x01\x02 not an ini file\n"
      "[Software\\Game\\Title]\n"
      "CFG_SCR=7\n"
      "SOUND_GLOBAL=lots\n"
      "FS_X=1920\n"
      "FS_Y=-1\n"
      "ANIM_SAFE=100000\n"
      "FONT_ADJ=2147483647\n"
      "NAME1=%Z\n"
      "MOVIE_TYPE=\n");
  // FS_Y=-1 discards FS_X as well, so both dimensions stay 0. ANIM_SAFE=100000 and
  // FONT_ADJ=2147483647 are rejected outright, not clamped.
  ASSERT_EQ(Load(), kGameConfigRead);
  EXPECT_EQ(gScreenMode, 1);
  EXPECT_EQ(gSettings[SettingPlayInactive], 3);
  EXPECT_EQ(gFullScreenSize.width, 0);
  EXPECT_EQ(gFullScreenSize.height, 0);
  EXPECT_EQ(gAnimSafeDelay, 3);
  EXPECT_EQ(gFontMetrics.base_size, 24);
  EXPECT_EQ(gConfigTexts[0], "");
  EXPECT_EQ(gNamesChanged, 0);
  EXPECT_EQ(gSettings[SettingMovieType], 0);
}

// Turning heart_glyph_picture on loads the 64 x 64 picture built into the engine.
TEST_F(GameConfigTest, HeartGlyphTakesThePictureShippedWithTheEngine) {
  Set("heart_glyph_picture", {1});
  ASSERT_EQ(Load(), kGameConfigRead);
  EXPECT_EQ(gConfig[190], 1);
  ASSERT_EQ(gHeartPicture.width, 64);
  ASSERT_EQ(gHeartPicture.height, 64);
  ASSERT_EQ(gHeartPicture.pixels.size(), 64u * 64u * 3u);
  // Pixels are stored as 3 bytes each, and the first byte of each pixel is treated as blue.
  auto blue = [](int x, int y) { return gHeartPicture.pixels[(y * 64 + x) * 3]; };
  EXPECT_EQ(blue(0, 0), 0);
  EXPECT_EQ(blue(32, 40), 255);
}

TEST(GameConfigFields, EveryFieldLiesInTheRecordWithoutOverlappingAnother) {
  // Records, for each record byte, the name of the field that claimed it; an empty view means
  // unclaimed.
  std::vector<std::string_view> owner(kConfigRecordSize);
  for (const ConfigField& field : GameConfigFields()) {
    SCOPED_TRACE(std::string(field.name));
    bool text = field.kind == ConfigFieldKind::kText;
    EXPECT_EQ(text, std::holds_alternative<std::string*>(field.target));
    EXPECT_EQ(field.kind == ConfigFieldKind::kRect,
              std::holds_alternative<ConfigRect*>(field.target));
    // Numeric and rectangle fields must have exactly the element size of their kind; text fields
    // may be any width.
    if (!text) {
      EXPECT_EQ(field.size, ConfigFieldElementSize(field.kind));
    }
    ASSERT_GE(field.stride, field.size);
    // Element i starts at offset + i*stride. For example, offset 624, count 3, stride 4 and size 2
    // give end 624 + 2*4 + 2 = 634.
    size_t end = field.offset + (field.count - 1u) * field.stride + field.size;
    ASSERT_LE(end, kConfigRecordSize);
    for (size_t i = 0; i < field.count; ++i) {
      for (size_t b = 0; b < field.size; ++b) {
        std::string_view& byte_owner = owner[field.offset + i * field.stride + b];
        // A byte already claimed passes only when the same field name claims it again.
        if (!byte_owner.empty()) {
          EXPECT_EQ(byte_owner, field.name);
        }
        byte_owner = field.name;
      }
    }
  }
}

}  // namespace
