/*
 * Tests BgmEntryName and PlayBgmFromArchive. SetUp writes a script archive and a music archive
 * with entries M07 and M100, loads the tables, and clears the recorded play. Binding
 * gStageCalls.PlayWady to RecordPlay captures the file and byte offset that a play would stream
 * from. A missing entry fails silently, while a missing player fails with a script error report.
 */
#include "core/archive/bgm_archive.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/script_error.h"
#include "core/archive/archive_tables.h"
#include "core/archive/table_archive_writer.h"
#include "core/stage_calls.h"
#include "temp_dir.h"

namespace {

// Set by RecordPlay; an offset of -1 means no play reached the player.
std::string gPlayedFile;
int32_t gPlayedOffset = -1;

void RecordPlay(const std::string& file, int32_t offset) {
  gPlayedFile = file;
  gPlayedOffset = offset;
}

class BgmArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gPlayedFile.clear();
    gPlayedOffset = -1;
    std::filesystem::current_path(dir.Path());
    dir.Write("zt_scr.zlk", WriteScriptArchive({}, false));
    // The upper-case file name on disk still comes back lower-cased as "zt_bgm.zlk" in the play
    // call.
    dir.Write("ZT_BGM.ZLK", WriteMusicArchive({{"M07", {'W', 'A', 'D', 'Y'}},
                                               {"M100", {'W', 'A', 'D', 'Y', 1}}}));
    ASSERT_EQ(LoadArchiveTables(), 0);
  }
  TempDir dir;
};

// Numbers are zero-padded to two digits but never cut, so 7 gives "M07" and 100 gives "M100".
TEST(BgmEntryName, HasAtLeastTwoDigits) {
  EXPECT_EQ(BgmEntryName(1), "M01");
  EXPECT_EQ(BgmEntryName(7), "M07");
  EXPECT_EQ(BgmEntryName(12), "M12");
  EXPECT_EQ(BgmEntryName(100), "M100");
}

TEST_F(BgmArchiveTest, ATrackStartsTheStreamAtItsEntry) {
  gStageCalls.PlayWady.Bind(RecordPlay);
  // Success returns 0 and streams from the offset of the second entry, M100. The later call to 7
  // uses the first entry's offset.
  EXPECT_EQ(PlayBgmFromArchive(100), 0);
  EXPECT_EQ(gPlayedFile, "zt_bgm.zlk");
  EXPECT_EQ(gPlayedOffset, gBgmArchive.offsets[1]);
  EXPECT_EQ(PlayBgmFromArchive(7), 0);
  EXPECT_EQ(gPlayedOffset, gBgmArchive.offsets[0]);
}

TEST_F(BgmArchiveTest, AMissingTrackPlaysNothing) {
  gStageCalls.PlayWady.Bind(RecordPlay);
  std::vector<std::string> reports;
  SetScriptErrorHook([&](int, std::string_view text) { reports.emplace_back(text); });
  // Track 8 looks for M08 and track 0 for M00, and neither exists. Both return 1 without playing
  // and without a report.
  EXPECT_EQ(PlayBgmFromArchive(8), 1);
  EXPECT_EQ(PlayBgmFromArchive(0), 1);
  EXPECT_EQ(gPlayedOffset, -1);
  EXPECT_TRUE(reports.empty());
  SetScriptErrorHook(nullptr);
}

TEST_F(BgmArchiveTest, WithoutAPlayerTheTrackIsReportedNotPlayed) {
  std::vector<std::string> reports;
  SetScriptErrorHook([&](int, std::string_view text) { reports.emplace_back(text); });
  // The failure still returns 1, and the single report names the entry it would have played.
  EXPECT_EQ(PlayBgmFromArchive(7), 1);
  EXPECT_EQ(reports, std::vector<std::string>{"BGM: no streamed-music player for M07"});
  SetScriptErrorHook(nullptr);
}

}  // namespace
