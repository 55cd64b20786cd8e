#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <string>

#include "../save_game_fixture.h"
#include "refusing_file_system.h"
#include "ui/save/save_game.h"
#include "ui/save/save_rings.h"
#include "ui/save/slot_file.h"
#include "ui/screens/save_slot_files.h"

namespace {

constexpr int32_t kStateA = 1111;
constexpr int32_t kStateB = 2222;

// Slots 1 and 2 hold two different games; the changes of the save/load screen run on them until
// they are killed.
class SaveSlotCrashTest : public SaveGameTest {
 protected:
  void SaveBoth() {
    for (int slot : {1, 2}) {
      gVarV[0] = static_cast<int16_t>(slot == 1 ? kStateA : kStateB);
      gSystemVariables[999] = slot == 1 ? kStateA : kStateB;
      SaveGame(slot);
    }
  }

  void ExpectWholeSlot(int slot) const {
    std::vector<uint8_t> file = ReadSlot(slot);
    ASSERT_EQ(file.size(), SlotFileSize(4, 3)) << slot;
    int32_t v0 = static_cast<int16_t>(file[32768 + 48] | file[32768 + 49] << 8);
    EXPECT_TRUE(v0 == kStateA || v0 == kStateB) << v0;
    EXPECT_EQ(SavedCell(file, 999), v0) << slot;
  }

  // Once the next start has tidied the folder, only the slot files and the system data.
  void ExpectNoStrayFile() const {
    TidySaveFolder();
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "save")) {
      const std::string name = entry.path().filename().string();
      const bool known =
          name.starts_with("save00.sav") || name == "save01.sav" || name == "save02.sav";
      EXPECT_TRUE(known) << name;
    }
  }

  void KillRepeatedly(const std::function<void(int)>& change) {
    SaveBoth();
    std::mt19937 random(54321);
    for (int run = 0; run < 30; ++run) {
      SCOPED_TRACE(run);
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        for (int i = 0;; ++i) change(i);
      }
      usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 100000)(random)));
      kill(child, SIGKILL);
      int status = 0;
      waitpid(child, &status, 0);
      ExpectWholeSlot(1);
      ExpectWholeSlot(2);
      ExpectNoStrayFile();
    }
  }
};

TEST_F(SaveSlotCrashTest, AKilledCopyOverLeavesEverySlotWhole) {
  KillRepeatedly([](int i) { CopySlotFile(i % 2 == 0 ? 1 : 2, i % 2 == 0 ? 2 : 1); });
}

TEST_F(SaveSlotCrashTest, AKilledSwapLeavesEverySlotWhole) {
  KillRepeatedly([](int) { MoveSlotFile(1, 2); });
}

// Where the file system cannot swap two names in one step, a swap killed between the steps that
// stand in keeps both games, and the next start finishes it.
TEST_F(SaveSlotCrashTest, ASwapKilledBetweenItsStepsIsFinishedByTheNextStart) {
  SaveBoth();
  int32_t in_slot_one = kStateA;
  for (int killed_at = 1; killed_at <= 5; ++killed_at) {
    SCOPED_TRACE(killed_at);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      RefusingFileSystem refusing;
      refusing.ExitAtRename(killed_at);
      _exit(MoveSlotFile(1, 2) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(status, 0);
    TidySaveFolder();
    ExpectWholeSlot(1);
    ExpectWholeSlot(2);
    ExpectNoStrayFile();
    // The swap is finished once its first step has moved a file aside.
    if (killed_at > 2) in_slot_one = in_slot_one == kStateA ? kStateB : kStateA;
    EXPECT_EQ(SavedCell(ReadSlot(1), 999), in_slot_one);
    EXPECT_EQ(SavedCell(ReadSlot(2), 999), in_slot_one == kStateA ? kStateB : kStateA);
  }
}

}  // namespace
