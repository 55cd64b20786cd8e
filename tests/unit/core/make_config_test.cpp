/*
 * Tests ConfigFromFieldsText, which turns "field = value" lines into a config record, and the zlk
 * make-config command built on it. The first test checks the record against one made by
 * ConfigWriter from the same values. The next tests check the errors: their lines, their wording,
 * the limits that tie fields together and the warnings that still let a record be made. The
 * FieldsTextError overload keeps one error, and FieldsTextReport collects every error and warning.
 * The last tests run the built zlk binary and check its exit status, its messages and whether an
 * output file was left.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "core/config/config_writer.h"
#include "core/config/game_config.h"
#include "temp_dir.h"
#include "tool_run.h"

namespace {

// The writer is given the values the text spells, so equal records show the text syntax is read as
// written. That syntax is a leading UTF-8 byte order mark, a # comment, a blank line, a CRLF
// ending, leading spaces, spaces around commas, [n] element indices and hex written with 0x or $.
TEST(MakeConfig, FieldsTextGivesTheSameRecordAsTheWriter) {
  ConfigWriter writer;
  ASSERT_TRUE(writer.SetText("game_name", Sjis("テスト")));
  ASSERT_TRUE(writer.Set("screen_size_preset", {1}));
  ASSERT_TRUE(writer.Set("text_window", {24, 36, 22}));
  // The trailing 2 is the element index, matching player_names[2] in the text.
  ASSERT_TRUE(writer.SetText("player_names", Sjis("花子"), 2));
  ASSERT_TRUE(writer.Set("settings_rects_0", {10, 20, 110, 60}, 3));
  // The writer's 0xFFFFFFFF and -1 must give the same bytes as the text's 0xFFFFFFFF and
  // $FFFFFFFF.
  ASSERT_TRUE(writer.Set("text_colours", {0xFFFFFFFF, -1}));
  ASSERT_TRUE(writer.Set("face_base_x", {-5}));

  FieldsTextError error;
  auto record = ConfigFromFieldsText(
      "\xEF\xBB\xBF# sample\n"
      "game_name = テスト\n"
      "\n"
      "screen_size_preset=1\r\n"
      "  text_window = 24, 36 ,22\n"
      "player_names[2] = 花子\n"
      "settings_rects_0[3] = 10, 20, 110, 60\n"
      "text_colours = 0xFFFFFFFF, $FFFFFFFF\n"
      "face_base_x = -5\n",
      &error);
  // On failure the error's line and message are printed.
  ASSERT_TRUE(record) << error.line << ": " << error.message;
  EXPECT_EQ(*record, writer.Record());
}

// Cases include a 13-value list and index 12 for the 12-element text_window (indices 0..11), a
// 33-character registry_key where 32 is the limit, and index 4 for the 4-element player_names.
TEST(MakeConfig, MistakesNameTheirLine) {
  const struct {
    std::string_view line;
    std::string_view says;
  } cases[] = {
      {"no_such_field = 1", "unknown field"},
      {"screen_width", "field = value"},
      {"screen_width = 40000", "does not fit"},
      {"message_face = -1", "does not fit"},
      {"screen_width = 12px", "bad number"},
      {"screen_width = ", "bad number"},
      {"text_window = 1,2,3,4,5,6,7,8,9,10,11,12,13", "12 elements"},
      {"text_window[12] = 1", "12 elements"},
      {"text_window[x] = 1", "bad element index"},
      {"settings_rects_0 = 1, 2, 3", "four"},
      {"registry_key = 123456789012345678901234567890123", "at most 32"},
      {"player_names[4] = A", "4 elements"},
      {"game_name[ = x", "bad element index"},
  };
  for (const auto& c : cases) {
    FieldsTextError error;
    std::string text = "# first line\n" + std::string(c.line) + "\n";
    EXPECT_FALSE(ConfigFromFieldsText(text, &error)) << c.line;
    EXPECT_EQ(error.line, 2u) << c.line;
    // Only a part of each message is checked, so its wording may change around it.
    EXPECT_NE(error.message.find(c.says), std::string::npos) << c.line << ": " << error.message;
  }
}

// An unknown field is named with the nearest known one, unless none is near; a number a field
// cannot hold is named with the field's range, and the range's ends are accepted.
TEST(MakeConfig, UnknownFieldsAndNumbersOutOfRangeSayWhatWouldDo) {
  const struct {
    std::string_view line;
    std::string_view says;  // empty: accepted
  } cases[] = {
      {"game_nmae = x", "unknown field 'game_nmae' (did you mean 'game_name'?)"},
      {"Screen_Width = 1", "unknown field 'Screen_Width' (did you mean 'screen_width'?)"},
      {"sceen_widht[0] = 1", "unknown field 'sceen_widht' (did you mean 'screen_width'?)"},
      {"colour = 1", "unknown field 'colour'"},
      {"screen_width = 40000", "40000 does not fit screen_width (-32768..32767)"},
      {"screen_width = -32768", ""},
      {"message_face = -1", "-1 does not fit message_face (0..255)"},
      {"message_face = 255", ""},
      {"face_base_x = 128", "128 does not fit face_base_x (-128..127)"},
      {"option_variables = 65536", "65536 does not fit option_variables (0..65535)"},
      {"text_colours = 4294967296",
       "4294967296 does not fit text_colours (-2147483648..4294967295)"},
      {"text_colours = -2147483648, 4294967295", ""},
      {"settings_rects_0 = 0, 0, 32768, 1", "32768 does not fit settings_rects_0 (-32768..32767)"},
  };
  // The input is a single line with no trailing newline, which must still be read.
  for (const auto& c : cases) {
    FieldsTextError error;
    std::optional<std::vector<uint8_t>> record = ConfigFromFieldsText(c.line, &error);
    // A record is made exactly when no message is expected, and only then is the message left
    // unchecked.
    EXPECT_EQ(record.has_value(), c.says.empty()) << c.line;
    if (!record) {
      EXPECT_EQ(error.message, c.says) << c.line;
    }
  }
}

// A thumbnail up to the screen's size and 200 slots on up to 20 pages are accepted; past them the
// text is refused at the last line that set a field at fault.
TEST(MakeConfig, SaveThumbnailAndSlotCountsAreHeldToTheirLimits) {
  // With no preset the screen is 640 × 480 and with preset 1 it is 800 × 600. Slots are columns ×
  // rows × pages, with pages 10 when not set: 3 × 7 × 10 = 210 is over 200.
  const struct {
    std::string_view text;
    size_t line;  // 0: accepted
    std::string_view says;
  } cases[] = {
      {"screen_size_preset = 1\nsave_thumbnail = 800, 600\nsave_pages = 20\n", 0, ""},
      {"save_thumbnail = 0, 0\nsave_columns = 10\nsave_rows = 20\nsave_pages = 1\n", 0, ""},
      {"save_thumbnail = 32767, 32767, 0, 0\n", 1,
       "save_thumbnail 32767 x 32767, larger than the 640 x 480 screen (width 0..640, height "
       "0..480)"},
      {"save_thumbnail = 160, 90\nscreen_size_preset = 4\nscreen_width = 100\n"
       "screen_height = 600\n",
       4, "larger than the 100 x 600 screen"},
      {"save_thumbnail = -1, 90\n", 1, "save_thumbnail -1 x 90,"},
      {"save_pages = 21\n", 1, "save_pages 21 (0..20, 0 meaning 10)"},
      {"save_columns = 3\nsave_rows = 7\n", 2,
       "save_columns x save_rows x save_pages 3 x 7 x 10 = 210 slots (at most 200)"},
      {"save_rows = 201\nsave_columns = 1\nsave_pages = 1\n", 3, "1 x 201 x 1 = 201 slots"},
  };
  // For refused text both the line and a part of the message are checked.
  for (const auto& c : cases) {
    FieldsTextError error;
    std::optional<std::vector<uint8_t>> record = ConfigFromFieldsText(c.text, &error);
    EXPECT_EQ(record.has_value(), c.line == 0) << c.text;
    if (c.line == 0) continue;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_NE(error.message.find(c.says), std::string::npos) << c.text << ": " << error.message;
  }
}

// A screen size preset outside the presets takes the record's width and height, and is refused
// naming the preset when they give no screen.
TEST(MakeConfig, APresetOutsideThePresetsWithNoSizeIsRefusedNamingThePreset) {
  // Uses the FieldsTextReport overload, and each refused text must give exactly one error.
  const struct {
    std::string_view text;
    size_t line;  // 0: accepted
    std::string_view says;
  } cases[] = {
      {"screen_size_preset = 4\nscreen_width = 320\nscreen_height = 240\n", 0, ""},
      {"screen_size_preset = 3\n", 0, ""},
      {"screen_size_preset = 9\n", 1,
       "screen_size_preset 9, no preset (0..3), with screen_width x screen_height 0 x 0 (each 1 "
       "or more)"},
      {"screen_size_preset = 4\nscreen_width = 320\n", 2,
       "screen_size_preset 4, no preset (0..3), with screen_width x screen_height 320 x 0"},
  };
  for (const auto& c : cases) {
    FieldsTextReport report;
    std::optional<std::vector<uint8_t>> record = ConfigFromFieldsText(c.text, &report);
    EXPECT_EQ(record.has_value(), c.line == 0) << c.text;
    if (c.line == 0) continue;
    ASSERT_EQ(report.errors.size(), 1u) << c.text;
    EXPECT_EQ(report.errors[0].line, c.line) << c.text;
    EXPECT_NE(report.errors[0].message.find(c.says), std::string::npos)
        << c.text << ": " << report.errors[0].message;
  }
}

// A ring page past save_pages is played (quick load finds it) but shown on no page: the record is
// made with a warning naming the field. A ring that would reach past slot 200 is refused.
TEST(MakeConfig, RingPagesPastThePagesWarnAndRingsPastTheLastSlotAreRefused) {
  // A ring page p covers slots (p − 1) × n + 1 to p × n, where n is columns × rows and is 10 when
  // neither is set. So page 21 gives 201..210, page 51 with 1 × 4 gives 201..204, and page 23 with
  // 3 × 3 gives 199..207. Page 50 with 1 × 4 ends exactly at slot 200 and only warns.
  const struct {
    std::string_view text;
    size_t line;             // of the warning or error
    std::string_view warns;  // empty: no warning
    std::string_view says;   // empty: no error, the record is made
  } cases[] = {
      {"quick_save_page = 10\nauto_save_page = 9\n", 0, "", ""},
      {"save_pages = 20\nquick_save_page = 20\n", 0, "", ""},
      {"quick_save_page = 11\n", 1,
       "quick_save_page 11 lies past the 10 pages of save_pages: no page of the save/load screen "
       "shows its saves",
       ""},
      {"auto_save_page = 17\nsave_pages = 5\n", 2, "auto_save_page 17 lies past the 5 pages", ""},
      {"quick_save_page = 20\n", 1, "quick_save_page 20 lies past the 10 pages", ""},
      {"save_columns = 1\nsave_rows = 4\nquick_save_page = 50\n", 3, "quick_save_page 50 lies past",
       ""},
      {"quick_save_page = 21\n", 1, "",
       "quick_save_page 21, whose ring takes slots 201..210, past slot 200"},
      {"save_columns = 1\nsave_rows = 4\nauto_save_page = 51\n", 3, "",
       "auto_save_page 51, whose ring takes slots 201..204, past slot 200"},
      {"quick_save_page = 23\nsave_columns = 3\nsave_rows = 3\n", 3, "",
       "quick_save_page 23, whose ring takes slots 199..207, past slot 200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    FieldsTextReport report;
    std::optional<std::vector<uint8_t>> record = ConfigFromFieldsText(c.text, &report);
    EXPECT_EQ(record.has_value(), c.says.empty());
    // Warnings and errors are checked the same way: a list holds one entry if text is expected and
    // none otherwise, and the warning and the error share one expected line.
    for (const auto& [said, says] :
         {std::pair{report.warnings, c.warns}, std::pair{report.errors, c.says}}) {
      ASSERT_EQ(said.size(), says.empty() ? 0u : 1u);
      if (said.empty()) continue;
      EXPECT_EQ(said[0].line, c.line);
      EXPECT_NE(said[0].message.find(says), std::string::npos) << said[0].message;
    }
  }
}

// Every wrong line of a text is reported, in the order of the lines, with the limits the lines
// that were read break; a limit on a field whose line was wrong is not judged.
TEST(MakeConfig, EveryWrongLineIsReportedInOneRun) {
  FieldsTextReport report;
  std::optional<std::vector<uint8_t>> record = ConfigFromFieldsText(
      "game_nmae = x\n"              // 1
      "screen_size_preset = 1\n"     // 2
      "save_thumbnail = 801, 600\n"  // 3
      "save_pages = 21\n"            // 4
      "screen_width = wide\n"        // 5
      "quick_save_page = 12\n"       // 6
      "save_rows = 12px\n",          // 7
      &report);
  EXPECT_FALSE(record);
  std::vector<std::pair<size_t, std::string>> errors;
  for (const FieldsTextError& error : report.errors) errors.emplace_back(error.line, error.message);
  const std::vector<std::pair<size_t, std::string>> expected = {
      {1, "unknown field 'game_nmae' (did you mean 'game_name'?)"},
      {4, "save_pages 21 (0..20, 0 meaning 10)"},
      {5, "bad number \"wide\""},
      {7, "bad number \"12px\""},
  };
  EXPECT_EQ(errors, expected) << "the thumbnail's screen and the ring's rows were not read";

  FieldsTextError first;
  EXPECT_FALSE(ConfigFromFieldsText("screen_size_preset = 9\nscreen_width = x\n", &first));
  EXPECT_EQ(first.line, 2u);
  EXPECT_EQ(first.message, "bad number \"x\"");
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(MakeConfig, ZlkCommandWritesARecordTheEngineReads) {
  TempDir dir;
  // Points the config home the run sees into the temp folder.
  setenv("XDG_CONFIG_HOME", (dir.Path() / "xdg").c_str(), 1);
  dir.Write("fields.txt", "window_title = 窓\nscreen_size_preset = 3\n");
  std::filesystem::create_directories(dir.Path() / "title");
  // ZOLT_BINARY_DIR is the build folder holding the zlk binary, and the paths are quoted for the
  // shell.
  std::string zlk = std::string(ZOLT_BINARY_DIR) + "/zlk";
  std::string command = zlk + " make-config '" + (dir.Path() / "fields.txt").string() + "' '" +
                        (dir.Path() / "title" / "_CONFIG.ZLK").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // Preset 3 must give the engine a 1280-wide screen.
  ASSERT_EQ(LoadGameConfig((dir.Path() / "title").string()), kGameConfigRead);
  EXPECT_EQ(gWindowTitle, Sjis("窓"));
  EXPECT_EQ(gScreenWidth, 1280);

  dir.Write("bad.txt", "screen_size_preset = 3\nscreen_width = wide\n");
  // Standard error goes to a file so the "file:line:" prefix of the message can be checked.
  command = zlk + " make-config '" + (dir.Path() / "bad.txt").string() + "' '" +
            (dir.Path() / "out.zlk").string() + "' 2> '" + (dir.Path() / "err").string() + "'";
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_NE(ReadFile(dir.Path() / "err").find("bad.txt:2: bad number"), std::string::npos);
  // A failed run leaves no output file behind.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.zlk"));
}

// The command shows every wrong line and writes nothing; a warning alone leaves the record made.
TEST(MakeConfig, ZlkCommandShowsEveryWrongLineAndWritesWithAWarning) {
  TempDir dir;
  dir.Write("bad.txt", "screen_size_preset = 9\nsave_rows = x\nsave_pages = 30\n");
  // Runs zlk in the temp folder with relative names, so messages carry the bare file name, and
  // errors come out one per line in line order.
  ToolRun run = RunTool(dir.Path(), ZOLT_BINARY_DIR "/zlk", "make-config bad.txt bad.zlk");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output,
            "bad.txt:1: screen_size_preset 9, no preset (0..3), with screen_width x screen_height "
            "0 x 0 (each 1 or more)\n"
            "bad.txt:2: bad number \"x\"\n"
            "bad.txt:3: save_pages 30 (0..20, 0 meaning 10)\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "bad.zlk"));

  dir.Write("far.txt", "screen_size_preset = 1\nquick_save_page = 17\n");
  // A warning alone exits 0, is printed with a "warning:" prefix and still writes a full record of
  // kConfigRecordSize bytes.
  run = RunTool(dir.Path(), ZOLT_BINARY_DIR "/zlk", "make-config far.txt far.zlk");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output,
            "far.txt:2: warning: quick_save_page 17 lies past the 10 pages of save_pages: no page "
            "of the save/load screen shows its saves\n");
  EXPECT_EQ(std::filesystem::file_size(dir.Path() / "far.zlk"), kConfigRecordSize);
}

// A record that cannot be written is named with the reason; nothing is left in its place.
TEST(MakeConfig, ZlkCommandSaysWhyItCannotWrite) {
  TempDir dir;
  dir.Write("fields.txt", "screen_size_preset = 1\n");
  dir.Write("plain", "a file, not a folder");
  std::filesystem::create_directories(dir.Path() / "folder");
  // The reasons are the standard system texts for a missing folder, a file used as a folder and a
  // folder used as a file.
  const struct {
    const char* out;
    const char* reason;
  } cases[] = {
      {"missing/_CONFIG.ZLK", "No such file or directory"},
      {"plain/_CONFIG.ZLK", "Not a directory"},
      {"folder", "Is a directory"},
  };
  for (const auto& c : cases) {
    ToolRun run =
        RunTool(dir.Path(), ZOLT_BINARY_DIR "/zlk", std::string("make-config fields.txt ") + c.out);
    EXPECT_EQ(run.status, 1) << c.out;
    EXPECT_EQ(run.output, "zlk: cannot write " + std::string(c.out) + ": " + c.reason + "\n");
  }
  // Trying to write onto the folder itself must leave nothing inside it.
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "folder"));
}

}  // namespace
