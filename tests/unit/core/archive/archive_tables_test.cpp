/*
 * Checks that LoadArchiveTables scans the working directory and fills the global tables: script
 * archives, graphic archives, the music archive with its streamed-music switch, and folder names
 * and present flags for voice, sound-effect and PNG archives. SetUp moves into a fresh TempDir, so
 * each lookup sees only the files the test writes. File names are matched whatever their case. The
 * unnumbered name fills slot 0 and a name ending in N fills slot N-1, so "zt_gra10.zlk" lands at
 * index 9.
 */
#include "core/archive/archive_tables.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/archive/table_archive_writer.h"
#include "script/compiler/compiled_script_writer.h"
#include "temp_dir.h"

namespace {

// Puts lines in the fourth field of the compiled-script record and leaves every other field zero
// or empty.
std::vector<uint8_t> Script(uint16_t lines) {
  return WriteCompiledScript({{0}, {}, {}, lines, {}});
}

class ArchiveTablesTest : public ::testing::Test {
 protected:
  // LoadArchiveTables takes no directory, so the working directory has to be the test's folder
  // before any archive is looked up.
  void SetUp() override { std::filesystem::current_path(dir.Path()); }
  TempDir dir;
};

// Only the second script archive exists, so the load returns 1. The graphic table and PNG folder
// names stay unset even though zt_gra.zlk is there, which shows the first script archive is
// checked before anything else is loaded.
TEST_F(ArchiveTablesTest, AMissingFirstScriptArchiveEndsBeforeAnythingElse) {
  dir.Write("zt_scr2.zlk", WriteScriptArchive({{"_start", Script(1)}}, false));
  dir.Write("zt_gra.zlk", WriteGraphicArchive({{"BG", {1}}}));
  EXPECT_EQ(LoadArchiveTables(), 1);
  EXPECT_EQ(gGraphicArchives[0].present, 0);
  EXPECT_EQ(gPngFolders[0], "");
}

TEST_F(ArchiveTablesTest, ArchivesAreFoundWhateverTheirCase) {
  dir.Write("ZT_SCR.ZLK", WriteScriptArchive({{"_start", Script(1)}}, true));
  dir.Write("zt_SCR3.zlk", WriteScriptArchive({{"other", Script(1)}}, false));
  dir.Write("Zt_Gra3.Zlk", WriteGraphicArchive({{"bg", {1}}}));
  ASSERT_EQ(LoadArchiveTables(), 0);
  // The stored file name is lower-cased, whatever the case of the name on disk.
  EXPECT_EQ(gScriptArchives[0].file_name, "zt_scr.zlk");
  EXPECT_EQ(gScriptArchives[0].scrambled, 1);
  EXPECT_EQ(gScriptArchives[0].Find("_START"), 0);
  // A missing zt_scr2 leaves slot 1 empty without stopping slot 2 from loading.
  EXPECT_EQ(gScriptArchives[1].Count(), 0);
  EXPECT_EQ(gScriptArchives[2].Find("Other"), 0);
  EXPECT_EQ(gGraphicArchives[2].file_name, "zt_gra3.zlk");
  EXPECT_EQ(gGraphicArchives[2].present, 1);
  EXPECT_EQ(gGraphicArchives[2].Find("BG"), 0);
  for (int i : {0, 1, 3, 9}) EXPECT_EQ(gGraphicArchives[i].present, 0) << i;
}

TEST_F(ArchiveTablesTest, AGraphicArchiveWithAWrongMarkIsPresentButEmpty) {
  dir.Write("zt_scr.zlk", WriteScriptArchive({}, false));
  std::vector<uint8_t> bytes = WriteGraphicArchive({{"BG", {1}}});
  // Overwriting byte 3 spoils the archive's mark. The file still counts as present, but its table
  // loads as empty.
  bytes[3] = '2';
  dir.Write("zt_gra10.zlk", bytes);
  ASSERT_EQ(LoadArchiveTables(), 0);
  EXPECT_EQ(gGraphicArchives[9].present, 1);
  EXPECT_EQ(gGraphicArchives[9].Count(), 0);
}

TEST_F(ArchiveTablesTest, MusicComesFromStreamsOnlyWithoutTheOggMarker) {
  struct Case {
    bool bgm, ogm;
    int32_t use_wady;
  };
  // Traced cases: only zt_bgm gives use_wady 1, and adding ZT_OGM turns it back to 0. The music
  // entry is found whenever zt_bgm exists, whether or not the marker is there.
  for (Case c :
       {Case{false, false, 0}, Case{true, false, 1}, Case{true, true, 0}, Case{false, true, 0}}) {
    SCOPED_TRACE(testing::Message() << c.bgm << c.ogm);
    // The directory is shared by every case, so files left by the previous case are removed first.
    for (const char* name : {"zt_bgm.zlk", "ZT_OGM.zlk"}) std::filesystem::remove(name);
    dir.Write("zt_scr.zlk", WriteScriptArchive({}, false));
    std::vector<uint8_t> music = WriteMusicArchive({{"M01", {1, 2}}});
    std::copy_n("????", 4, music.begin());  // the music archive's mark is not tested
    if (c.bgm) dir.Write("zt_bgm.zlk", music);
    // An empty file is enough: only the marker's presence is tested.
    if (c.ogm) dir.Write("ZT_OGM.zlk", "");
    ASSERT_EQ(LoadArchiveTables(), 0);
    EXPECT_EQ(gUseWadyBgm, c.use_wady);
    EXPECT_EQ(gBgmArchive.Find("m01"), c.bgm ? 0 : -1);
  }
}

TEST_F(ArchiveTablesTest, FolderArchivesGiveFolderNamesAndPresentFlags) {
  dir.Write("zt_scr.zlk", WriteScriptArchive({}, false));
  dir.Write("zt_cv2.zlk", "");
  dir.Write("ZT_PG.ZLK", "");
  // A directory with an archive's name does not set the present flag, but its folder name is still
  // filled in.
  std::filesystem::create_directory("zt_pg3.zlk");  // a folder is not an archive file
  ASSERT_EQ(LoadArchiveTables(), 0);
  // Folder names are the archive name without ".zlk" plus a backslash, and they are filled for
  // every slot whether or not a file exists, e.g. "zt_se10\\" at index 9.
  EXPECT_EQ(gVoiceFolders[0], "zt_cv\\");
  EXPECT_EQ(gVoiceFolders[1], "zt_cv2\\");
  EXPECT_EQ(gSoundEffectFolders[9], "zt_se10\\");
  EXPECT_EQ(gPngFolders[2], "zt_pg3\\");
  EXPECT_EQ(std::vector<int32_t>(gVoiceArchivePresent, gVoiceArchivePresent + 3),
            (std::vector<int32_t>{0, 1, 0}));
  EXPECT_EQ(std::vector<int32_t>(gPngArchivePresent, gPngArchivePresent + 3),
            (std::vector<int32_t>{1, 0, 0}));
}

}  // namespace
