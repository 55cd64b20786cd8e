/*
 * Tests the quick-save and auto-save rings, where a new save takes a page's first slot and older
 * saves move up one slot as far as the first empty one, and the oldest falls off when the page is
 * full. SaveRingTest marks slots with one-byte files holding their own slot number, so after a
 * save each file shows which slot its contents came from. The tests also cover refused and failed
 * saves, rings near slot 200, click-map auto-saves, quick load and the no-save flag. They also
 * cover the start-up tidy, which takes or drops a staged ".new" save and removes leftover
 * temporaries.
 */
#include "ui/save/save_rings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "../save_game_fixture.h"
#include "core/ui_calls.h"
#include "platform/file_services.h"
#include "refusing_file_system.h"
#include "script/interpreter.h"
#include "stage/layers/layer_records.h"
#include "ui/choice/click_map.h"
#include "ui/save/load_game.h"
#include "ui/save/save_game.h"

namespace {

// The quick-save page is 20 and the auto-save page 19, ten slots a page: 191..200 and 181..190.
class SaveRingTest : public SaveGameTest {
 protected:
  // One byte holding the slot number; every slot used here is at most 200, so it fits. A save
  // written by the code under test is far longer, which lets MarkOf tell the two apart.
  void Mark(int slot) const { WriteSlot(slot, {static_cast<uint8_t>(slot)}); }
  // The slot's marker, 0 for a saved game, -1 when there is no file.
  int MarkOf(int slot) const {
    if (!std::filesystem::exists(SlotPath(slot))) return -1;
    std::vector<uint8_t> bytes = ReadSlot(slot);
    // Any size other than one byte is a real save, reported as 0.
    return bytes.size() == 1 ? bytes[0] : 0;
  }
};

TEST_F(SaveRingTest, QuickSaveMovesTheSlotsBeforeTheFirstGap) {
  for (int slot : {191, 192, 193, 195, 196, 197, 198, 199, 200}) Mark(slot);
  EXPECT_TRUE(QuickSave());
  EXPECT_EQ(MarkOf(191), 0);
  EXPECT_EQ(MarkOf(192), 191);
  EXPECT_EQ(MarkOf(193), 192);
  EXPECT_EQ(MarkOf(194), 193);
  for (int slot = 195; slot <= 200; ++slot) EXPECT_EQ(MarkOf(slot), slot);
  // The existence flag at index 190 is the one these tests pair with slot 191.
  EXPECT_EQ(gSlotExists[190], 1);
  // No staged ".new" file is left behind once the save succeeds.
  EXPECT_FALSE(std::filesystem::exists(SlotPath(191).string() + ".new"));
}

// With all ten slots taken, mark 200 is dropped and every other mark moves up one slot.
TEST_F(SaveRingTest, FullRingDropsItsOldest) {
  for (int slot = 191; slot <= 200; ++slot) Mark(slot);
  EXPECT_TRUE(QuickSave());
  EXPECT_EQ(MarkOf(191), 0);
  for (int slot = 192; slot <= 200; ++slot) EXPECT_EQ(MarkOf(slot), slot - 1);
}

// Six slots a page: the auto-save ring on 49..54 keeps off the quick-save page 55..60.
TEST_F(SaveRingTest, ARingOnAPageOfFewerThanTenSlotsKeepsToItsPage) {
  gConfig[CfgSaveColumns] = 3;
  gConfig[CfgSaveRows] = 2;
  gConfig[CfgAutoSavePage] = 9;
  gConfig[CfgQuickSavePage] = 10;
  for (int slot = 55; slot <= 60; ++slot) Mark(slot);
  // Twelve auto-saves, twice the six-slot ring, must all stay on 49..54 and leave the marked
  // quick-save page alone.
  for (int save = 0; save < 12; ++save) AutoSaveAtChoice();
  for (int slot = 49; slot <= 54; ++slot) EXPECT_EQ(MarkOf(slot), 0) << slot;
  for (int slot = 55; slot <= 60; ++slot) EXPECT_EQ(MarkOf(slot), slot) << slot;
  ASSERT_TRUE(QuickSave());
  EXPECT_EQ(MarkOf(55), 0);
  for (int slot = 56; slot <= 60; ++slot) EXPECT_EQ(MarkOf(slot), slot - 1) << slot;
  // The quick-save ring drops mark 60 rather than spill into the next page's slots.
  for (int slot = 61; slot <= 64; ++slot) EXPECT_EQ(MarkOf(slot), -1) << slot;
}

// With refusing in scope, the ring still moves as usual: 191 holds the new save, marks 191 and 192
// move up one, and 194 stays absent.
TEST_F(SaveRingTest, TheRingMovesWhereTheFileSystemRefusesRenameFlagsAndLinks) {
  RefusingFileSystem refusing;
  Mark(191);
  Mark(192);
  EXPECT_TRUE(QuickSave());
  EXPECT_EQ(MarkOf(191), 0);
  EXPECT_EQ(MarkOf(192), 191);
  EXPECT_EQ(MarkOf(193), 192);
  EXPECT_EQ(MarkOf(194), -1);
}

TEST_F(SaveRingTest, FirstAutoSaveLandsOnItsPageBeforeTheScreenWasOpened) {
  // The page size is still 0 because no save screen has been opened. The save must still land on
  // page 19's first slot, 181, not on slot 1.
  ASSERT_EQ(gSlotsPerPage, 0);
  AutoSaveAtChoice();
  EXPECT_EQ(MarkOf(181), 0);
  EXPECT_EQ(MarkOf(1), -1);
}

TEST_F(SaveRingTest, RefusalsMoveNothing) {
  Mark(191);
  Mark(181);
  struct Case {
    const char* name;
    void (*set)();
  };
  const Case cases[] = {
      {"replay", [] { gSystemVariables[SysPlayState] = kReplay; }},
      {"emotion symbol", [] { gManpuHold = 1; }},
      {"saving barred", [] { gSystemVariables[SysSaveControl] = 1; }},
      {"no pages",
       [] {
         gConfig[CfgAutoSavePage] = 0;
         gConfig[CfgQuickSavePage] = 0;
       }},
  };
  // Each case sets one reason to refuse: the auto-save writes nothing, the quick save returns
  // false, and no mark moves.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    AutoSaveAtChoice();
    EXPECT_FALSE(QuickSave());
    EXPECT_EQ(MarkOf(191), 191);
    EXPECT_EQ(MarkOf(192), -1);
    EXPECT_EQ(MarkOf(181), 181);
    EXPECT_EQ(MarkOf(182), -1);
    // The fixture is set up again so the next case starts clean, and these two globals are also
    // cleared by hand.
    SetUp();
    gManpuHold = 0;
    gSystemVariables[SysSaveControl] = 0;
  }
}

TEST_F(SaveRingTest, QuickSaveIsAlsoRefusedWhileDisabledOrWithSaveControlBelowZero) {
  // A quick save is refused while disabled, and also when save control is -1. The auto-save that
  // follows still goes ahead.
  gQuickSaveDisabled = 1;
  EXPECT_FALSE(QuickSave());
  gQuickSaveDisabled = 0;
  gSystemVariables[SysSaveControl] = -1;
  EXPECT_FALSE(QuickSave());
  AutoSaveAtChoice();  // the auto-save takes any value up to 0
  EXPECT_EQ(MarkOf(181), 0);
}

TEST_F(SaveRingTest, AutoSaveSkipsTheChoiceRightAfterALoad) {
  // The first choice after a load is skipped; once the flag is cleared, the next auto-save writes
  // slot 181.
  gJustLoaded = 1;
  AutoSaveAtChoice();
  EXPECT_EQ(MarkOf(181), -1);
  gJustLoaded = 0;
  AutoSaveAtChoice();
  EXPECT_EQ(MarkOf(181), 0);
}

TEST_F(SaveRingTest, FailedWriteMovesNothingAndReportsNoSave) {
  Mark(191);
  // A folder where the staged save would go cannot be replaced by the write.
  std::filesystem::create_directories(SlotPath(191).string() + ".new");
  EXPECT_FALSE(QuickSave());
  EXPECT_EQ(MarkOf(191), 191);
  EXPECT_EQ(MarkOf(192), -1);
  // The failed write also leaves the existence flag for slot 191 unset.
  EXPECT_EQ(gSlotExists[190], 0);
}

TEST_F(SaveRingTest, RingPastSlotTwoHundredIsRefusedAndCutAtIt) {
  // With ten slots a page, page 21 lies wholly past slot 200, so the quick save is refused.
  gConfig[CfgQuickSavePage] = 21;  // slots 201..210
  EXPECT_FALSE(QuickSave());
  gConfig[CfgSaveColumns] = 3;
  gConfig[CfgSaveRows] = 3;  // page 20 is 172..180, page 23 is 199..207
  // Cleared again, as before the save screen is opened, so that the 3 by 3 layout applies.
  gSlotsPerPage = 0;
  gConfig[CfgQuickSavePage] = 23;
  Mark(199);
  Mark(200);
  // On page 23 only 199 and 200 are kept: the new save takes 199, mark 199 moves to 200, and mark
  // 200 is dropped.
  EXPECT_TRUE(QuickSave());
  EXPECT_EQ(MarkOf(199), 0);
  EXPECT_EQ(MarkOf(200), 199);
}

// A click map auto-saves before its scene starts, one level into its block: the save holds the
// level below, as a choice's does, and loading it leaves the level the map's record started from.
TEST_F(SaveRingTest, ClickMapAutoSaveKeepsTheLevelBelowItsBlock) {
  // The hook is bound so that StartClickMap reaches the auto-save, then unbound so that later
  // tests don't save.
  gUiCalls.AutoSaveAtChoice.Bind(AutoSaveAtChoice);
  gBlockNest = 3;
  StartClickMap("MAP");
  gUiCalls.AutoSaveAtChoice.Unbind();
  // Nest level 3 while the map starts, saved as 2.
  EXPECT_EQ(SavedCell(ReadSlot(181), SysSaveBlockNest), 2);
  gBlockNest = 7;
  // Loading writes the saved 2 over the current 7.
  LoadGame(181);
  EXPECT_EQ(gBlockNest, 2);
}

TEST_F(SaveRingTest, QuickLoadLoadsTheNewestQuickSave) {
  gBackgroundName = "BG1";
  ASSERT_TRUE(QuickSave());
  gBackgroundName = "X";
  // QuickLoad brings back the background that was current at the quick save, replacing "X".
  QuickLoad();
  EXPECT_EQ(gBackgroundName, "BG1");
}

TEST_F(SaveRingTest, NoSaveExistsLooksAtTheSlotFilesOnly) {
  CheckNoSaveExists();
  EXPECT_EQ(gSystemVariables[SysNoSaveExists], 1);
  // A save in slot 0 leaves the flag at 1. A one-byte marker in slot 150 clears it, so the file's
  // contents are not read.
  SaveGame(0);
  CheckNoSaveExists();
  EXPECT_EQ(gSystemVariables[SysNoSaveExists], 1);
  Mark(150);
  CheckNoSaveExists();
  EXPECT_EQ(gSystemVariables[SysNoSaveExists], 0);
}

// A staged ring save is taken at start-up only when it reads as a slot file; one a kill cut
// short, or a link, is dropped and the ring's save stays first.
TEST_F(SaveRingTest, TheTidyTakesAStagedSaveOnlyWhenItIsWhole) {
  // Two quick saves with different variables give two distinct whole saves: "good" is the first
  // and "newer" the second.
  gVarV[0] = 1;
  ASSERT_TRUE(QuickSave());
  const std::vector<uint8_t> good = ReadSlot(191);
  gVarV[0] = 2;
  ASSERT_TRUE(QuickSave());
  const std::vector<uint8_t> newer = ReadSlot(191);
  const std::filesystem::path outside = dir.Path() / "elsewhere.sav";
  struct Case {
    const char* name;
    std::vector<uint8_t> staged;
    bool link = false;
  };
  const Case cases[] = {
      {"empty", {}},
      {"cut at 80,000 bytes", {newer.begin(), newer.begin() + 80000}},
      {"one byte short", {newer.begin(), newer.end() - 1}},
      {"a link to a whole save", newer, true},
      {"whole", newer},
  };
  // Each case starts with "good" in 191 and slot 192 absent, and stages a candidate at
  // save191.sav.new.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(SlotPath(192));
    WriteSlot(191, good);
    const std::string staged = SlotPath(191).string() + ".new";
    // The link case points the staged name at a whole save kept outside the save folder.
    if (c.link) {
      std::ofstream(outside, std::ios::binary)
          .write(reinterpret_cast<const char*>(c.staged.data()),
                 static_cast<std::streamsize>(c.staged.size()));
      std::filesystem::create_symlink(outside, staged);
    } else {
      std::ofstream(staged, std::ios::binary)
          .write(reinterpret_cast<const char*>(c.staged.data()),
                 static_cast<std::streamsize>(c.staged.size()));
    }
    // Stderr is captured so the tidy's message about a staged file that is not whole can be
    // checked.
    testing::internal::CaptureStderr();
    TidySaveFolder();
    const std::string said = testing::internal::GetCapturedStderr();
    // symlink_status checks the name itself, so a link left behind would be seen even if its
    // target were gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(staged)));
    const bool whole = std::string_view(c.name) == "whole";
    // Only the whole staged save is taken. It becomes 191 and the earlier 191 moves to 192, as a
    // finished ring move would leave them.
    EXPECT_EQ(ReadSlot(191), whole ? newer : good);
    EXPECT_EQ(MarkOf(192), whole ? 0 : -1);
    // The message appears for every case except "whole".
    EXPECT_EQ(said.find("save191.sav.new is not a whole save") != std::string::npos, !whole)
        << said;
    EXPECT_FALSE(std::filesystem::is_symlink(SlotPath(191)));
  }
  EXPECT_EQ(ReadFileBytes(outside.string()), newer) << "the link's file is left alone";
}

// Links and other entries at the names of temporaries are removed without being followed, as
// are the temporaries of writers no longer running; a running writer's stays.
TEST_F(SaveRingTest, TheTidyRemovesWhatLiesAtTemporariesNamesWithoutFollowingIt) {
  Mark(191);
  const std::filesystem::path save = dir.Path() / "save";
  const std::filesystem::path outside = dir.Path() / "outside";
  std::filesystem::create_directories(outside);
  // A child that exits at once and is reaped gives the number of a process that is no longer
  // running. The test process's parent serves as one still running.
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string running = std::to_string(getppid());
  for (const char* name :
       {"save00.sav.tmp", "save181.sav.new.tmp", "save191.sav.new.tmp", "save00.sav.bak.tmp"}) {
    // Links at the temporaries' names point into an empty folder; if any were followed, that
    // folder would gain a file.
    std::filesystem::create_symlink(outside / name, save / name);
  }
  // A FIFO at a temporary's name is one of the other entries the tidy must remove without opening.
  mkfifo((save / "save191.sav.tmp").c_str(), 0600);
  for (const std::string& name : {"save191.sav.new." + std::to_string(gone) + ".4",
                                  "save00.sav." + std::to_string(gone) + ".0",
                                  "save00.sav.bak." + std::to_string(gone) + ".1"}) {
    // Temporaries named after the finished process, one per kind of save file.
    dir.Write("save/" + name, "killed");
  }
  const std::string live = "save00.sav." + running + ".2";
  dir.Write("save/" + live, "writing");
  // A non-save file with the same kind of suffix must be kept.
  dir.Write("save/notes.txt." + std::to_string(gone) + ".0", "a title's");

  TidySaveFolder();
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(save)) {
    names.insert(entry.path().filename().string());
  }
  // Only the real save, the running writer's temporary and the unrelated file remain.
  EXPECT_EQ(names, (std::set<std::string>{"save191.sav", live,
                                          "notes.txt." + std::to_string(gone) + ".0"}));
  EXPECT_TRUE(std::filesystem::is_empty(outside));
  // A quick save after the tidy writes nothing through a leftover name and shifts the ring as
  // usual.
  ASSERT_TRUE(QuickSave());
  EXPECT_TRUE(std::filesystem::is_empty(outside));
  EXPECT_EQ(MarkOf(192), 191);
  EXPECT_FALSE(std::filesystem::is_symlink(SlotPath(191)));
}

}  // namespace
