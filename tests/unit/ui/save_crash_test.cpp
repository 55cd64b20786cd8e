#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "save_game_fixture.h"
#include "ui/save/character_placements.h"
#include "ui/save/save_game.h"
#include "ui/save/slot_file.h"
#include "ui/save/system_data_file.h"

namespace {

constexpr int32_t kStateA = 1111;
constexpr int32_t kStateB = 2222;

// Saves slot 1 (and with it the system data file) over and over, alternating two states, until
// it is killed.
[[noreturn]] void SaveForever() {
  for (int i = 0;; ++i) {
    int32_t state = i % 2 == 0 ? kStateA : kStateB;
    gSettings[0] = state;
    gVarV[0] = static_cast<int16_t>(state);
    gSystemVariables[999] = state;
    SaveGame(1);
  }
}

class SaveCrashTest : public SaveGameTest {
 protected:
  std::vector<uint8_t> ReadSave(const std::string& name) const {
    std::ifstream in(dir.Path() / "save" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool SaveExists(const std::string& name) const {
    return std::filesystem::exists(dir.Path() / "save" / name);
  }

  // The file holds one whole state.
  void ExpectWholeSystemData(const std::string& name) const {
    std::vector<uint8_t> file = ReadSave(name);
    ASSERT_TRUE(SystemDataIntact(file)) << name << " " << file.size();
    int32_t state = file[68225] | file[68226] << 8;
    EXPECT_TRUE(state == kStateA || state == kStateB) << state;
  }
  void ExpectWholeSlot() const {
    std::vector<uint8_t> file = ReadSave("save01.sav");
    ASSERT_EQ(file.size(), SlotFileSize(4, 3) + kPlacementBlockSize);
    int32_t v0 = static_cast<int16_t>(file[32768 + 48] | file[32768 + 49] << 8);
    EXPECT_TRUE(v0 == kStateA || v0 == kStateB) << v0;
    EXPECT_EQ(SavedCell(file, 999), v0);
  }
};

TEST_F(SaveCrashTest, KilledWritesLeaveOneWholeStateInEveryFile) {
  // Both files exist from the start, so that every kill finds something to replace.
  gSettings[0] = gVarV[0] = gSystemVariables[999] = kStateA;
  SaveGame(1);
  std::mt19937 random(12345);
  for (int run = 0; run < 40; ++run) {
    SCOPED_TRACE(run);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever();
    usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 200000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ExpectWholeSystemData("save00.sav");
    if (SaveExists("save00.sav.bak")) ExpectWholeSystemData("save00.sav.bak");
    ExpectWholeSlot();
  }
}

}  // namespace
