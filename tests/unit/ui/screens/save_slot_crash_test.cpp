#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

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

// Where a rename is a link and then an unlink (a file system without renameat2's flags), a swap
// is six steps, and one given up after its first rename is put back by two more. A kill after any
// of them leaves both games whole, and the next start ends the swap, done or undone, with no third
// name left.
TEST_F(SaveSlotCrashTest, EveryStateACutSwapCanLeaveEndsWholeAtTheNextStart) {
  namespace fs = std::filesystem;
  SaveBoth();
  const std::vector<uint8_t> game_a = ReadSlot(1);
  const std::vector<uint8_t> game_b = ReadSlot(2);
  const fs::path a = SlotPath(1);
  const fs::path b = SlotPath(2);
  const fs::path waiting = a.string() + ".swap02";
  struct Step {
    const fs::path* from;
    const fs::path* to;  // nullptr: `from` is unlinked
  };
  const std::vector<Step> swap = {{&b, &waiting}, {&b, nullptr},  {&a, &b},
                                  {&a, nullptr},  {&waiting, &a}, {&waiting, nullptr}};
  const std::vector<Step> put_back = {{&waiting, &b}, {&waiting, nullptr}};
  struct Case {
    std::vector<Step> steps;
    bool swapped;
  };
  std::vector<Case> cases;
  for (size_t cut = 0; cut <= swap.size(); ++cut) {
    cases.push_back({{swap.begin(), swap.begin() + static_cast<std::ptrdiff_t>(cut)}, cut >= 2});
  }
  for (size_t cut = 1; cut <= put_back.size(); ++cut) {
    std::vector<Step> steps(swap.begin(), swap.begin() + 2);
    steps.insert(steps.end(), put_back.begin(),
                 put_back.begin() + static_cast<std::ptrdiff_t>(cut));
    cases.push_back({steps, false});
  }
  for (size_t row = 0; row < cases.size(); ++row) {
    SCOPED_TRACE(row);
    for (const fs::path& name : {a, b, waiting}) fs::remove(name);
    WriteSlot(1, game_a);
    WriteSlot(2, game_b);
    for (const Step& step : cases[row].steps) {
      if (step.to) {
        fs::create_hard_link(*step.from, *step.to);
      } else {
        fs::remove(*step.from);
      }
    }
    TidySaveFolder();
    EXPECT_EQ(ReadSlot(1), cases[row].swapped ? game_b : game_a);
    EXPECT_EQ(ReadSlot(2), cases[row].swapped ? game_a : game_b);
    for (const fs::path& slot : {a, b}) EXPECT_EQ(fs::hard_link_count(slot), 1u);
    ExpectNoStrayFile();
  }
}

}  // namespace
