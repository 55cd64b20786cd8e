// A title that cannot start says which file is at fault and why, on stderr; the player's message
// box keeps its text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_title.h"

namespace {

using ::testing::HasSubstr;

constexpr int kRemoved = -1;

// A title whose `_start` is named `start`, with `file` cut to its first `keep` bytes (or removed);
// no file at all when `file` is empty.
void MakeTitle(E2eTitle& title, const std::string& start, const std::string& file, int keep) {
  if (file.empty()) return;
  title.WriteConfig();
  title.AddSource(start, "@END\n");
  title.PackScripts();
  std::filesystem::path path = title.Folder() / file;
  if (keep == kRemoved) {
    std::filesystem::remove(path);
  } else {
    std::filesystem::resize_file(path, static_cast<uintmax_t>(keep));
  }
}

TEST(StartupMessages, EachFailureNamesItsFileAndCause) {
  const struct {
    const char* what;
    const char* start;
    const char* file;
    int keep;
    std::string says;  // the line on stderr after "zolt: ", the folder written as FOLDER
  } cases[] = {
      {"a folder that is no title", "_start", "", 0,
       "FOLDER is not a title folder: it holds neither _CONFIG.ZLK nor zt_scr.zlk"},
      {"no record", "_start", "_CONFIG.ZLK", kRemoved, "_CONFIG.ZLK is missing from FOLDER"},
      {"an empty record", "_start", "_CONFIG.ZLK", 0, "_CONFIG.ZLK is 0 bytes (a record is 4096)"},
      {"a cut record", "_start", "_CONFIG.ZLK", 600, "_CONFIG.ZLK is 600 bytes (a record is 4096)"},
      {"no script archive", "_start", "zt_scr.zlk", kRemoved,
       "スクリプトアーカイブ zt_scr.zlk がみつかりません。 (zt_scr.zlk is missing from the title "
       "folder)"},
      {"an empty script archive", "_start", "zt_scr.zlk", 0,
       "起動に必要なファイルがみつかりません。 (zt_scr.zlk: empty (0 bytes))"},
      {"a cut script archive", "_start", "zt_scr.zlk", 10,
       "起動に必要なファイルがみつかりません。 (zt_scr.zlk: too short for an archive header)"},
      {"no _start", "other", "_CONFIG.ZLK", 4096,
       "起動に必要なファイルがみつかりません。 (no script archive holds _start)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    E2eTitle title;
    MakeTitle(title, c.start, c.file, c.keep);
    ProcessRun run = title.Play({"--headless", "--frames", "3"});
    std::string says = c.says;
    if (size_t at = says.find("FOLDER"); at != std::string::npos) {
      says.replace(at, 6, std::filesystem::canonical(title.Folder()).string());
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.output, HasSubstr("zolt: " + says + "\n"));
  }
}

// make-config refuses a save thumbnail larger than the screen, more save slots than there are
// files, a ring past the last slot and a size preset with no screen, so such records are made by
// hand; zolt refuses them at start, naming the field, and plays a record at the limits.
TEST(StartupMessages, ARecordPastTheSaveLimitsIsRefusedNamingTheField) {
  E2eTitle title;
  title.WriteConfig(E2eTitle::DefaultFields() + "save_thumbnail = 800, 600\nsave_pages = 20\n");
  title.AddSource("_start", "@END\n");
  title.PackScripts();
  const std::string at_limits = title.ReadFile("_CONFIG.ZLK");
  ProcessRun run = title.Play({"--headless", "--frames", "3"});
  EXPECT_EQ(run.status, 0) << run.output;

  const struct {
    const char* fields;
    size_t offset;  // of the bytes put into the record by hand
    std::vector<uint8_t> bytes;
    std::string says;
  } cases[] = {
      {"save_thumbnail = 32767, 32767, 0, 0",
       1504,
       {0xFF, 0x7F, 0xFF, 0x7F},
       "save_thumbnail 32767 x 32767, larger than the 800 x 600 screen (width 0..800, height "
       "0..600)"},
      {"save_columns = 5\nsave_rows = 5",
       1528,
       {5, 5},
       "save_columns x save_rows x save_pages 5 x 5 x 20 = 500 slots (at most 200)"},
      {"quick_save_page = 21",
       1532,
       {21},
       "quick_save_page 21, whose ring takes slots 201..210, past slot 200"},
      {"screen_size_preset = 9",
       520,
       {9},
       "screen_size_preset 9, no preset (0..3), with screen_width x screen_height 0 x 0 (each 1 or "
       "more)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    const std::string fields = E2eTitle::DefaultFields() + "save_pages = 20\n" + c.fields + "\n";
    title.WriteWork("past.txt", {fields.begin(), fields.end()});
    ProcessRun made = title.Tool("zlk", {"make-config", "past.txt", "past.zlk"});
    EXPECT_EQ(made.status, 1);
    EXPECT_THAT(made.output, HasSubstr(": " + c.says + "\n"));

    std::vector<uint8_t> record(at_limits.begin(), at_limits.end());
    std::ranges::copy(c.bytes, record.begin() + static_cast<std::ptrdiff_t>(c.offset));
    title.WriteWork("title/_CONFIG.ZLK", record);
    run = title.Play({"--headless", "--frames", "3"});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.output, HasSubstr("zolt: _CONFIG.ZLK gives " + c.says + "\n"));
  }
}

}  // namespace
