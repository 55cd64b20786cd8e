#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "save_game_fixture.h"
#include "ui/save/save_game.h"
#include "ui/save/save_rings.h"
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
    ASSERT_EQ(file.size(), SlotFileSize(4, 3));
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

// Quick-saves and auto-saves in turn until it is killed: save n (quick when odd) holds n in D0
// and S999; `log` gets -n as it starts and n once it is whole in its ring.
[[noreturn]] void SaveRingsForever(int32_t first, int log) {
  auto note = [log](int32_t value) {
    ssize_t ignored = write(log, &value, sizeof value);
    (void)ignored;
  };
  for (int32_t n = first;; ++n) {
    gSettings[0] = n % 2 != 0 ? kStateA : kStateB;
    gVarD[0] = n;
    gSystemVariables[999] = n;
    gSlotExists.fill(0);
    note(-n);
    if (n % 2 != 0) {
      QuickSave();
    } else {
      AutoSaveAtChoice();
    }
    if (gSlotExists[180] != 0 || gSlotExists[190] != 0) note(n);
  }
}

// What a killed run's log tells of one ring: the save it was writing when killed, if any, and
// the newest one it completed.
struct RingLog {
  int32_t started = -1;
  int32_t completed = -1;
};

void ReadRingLogs(int log, RingLog& quick, RingLog& automatic) {
  int32_t value = 0;
  while (read(log, &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
    int32_t n = value < 0 ? -value : value;
    RingLog& ring = n % 2 != 0 ? quick : automatic;
    (value < 0 ? ring.started : ring.completed) = n;
  }
}

// "save181.sav" .. "save200.sav".
bool IsRingSlotName(const std::string& name) {
  if (name.size() != 11 || !name.starts_with("save") || !name.ends_with(".sav")) return false;
  int slot = std::atoi(name.substr(4, 3).c_str());
  return slot >= 181 && slot <= 200;
}

class SaveKillTest : public SaveCrashTest {
 protected:
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "save")) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  // The number a whole slot file holds; -1 when it is missing.
  int32_t SaveNumber(int slot) const {
    if (!std::filesystem::exists(SlotPath(slot))) return -1;
    std::vector<uint8_t> file = ReadSlot(slot);
    EXPECT_EQ(file.size(), SlotFileSize(4, 3)) << slot;
    if (file.size() != SlotFileSize(4, 3)) return -1;
    size_t d0 = 32768 + 48 + 20000 + 30000 + 1250;
    int32_t number = static_cast<int32_t>(file[d0] | file[d0 + 1] << 8 | file[d0 + 2] << 16 |
                                          uint32_t{file[d0 + 3]} << 24);
    EXPECT_EQ(SavedCell(file, 999), number) << slot;
    return number;
  }
  // The ring's saves from its first slot, newest first and without a gap; its newest number.
  int32_t ExpectWholeRing(int first) const {
    std::vector<int32_t> numbers;
    for (int slot = first; slot < first + 10; ++slot) numbers.push_back(SaveNumber(slot));
    auto end = std::ranges::find(numbers, -1);
    EXPECT_TRUE(std::all_of(end, numbers.end(), [](int32_t n) { return n == -1; }))
        << "a gap in the ring from " << first;
    EXPECT_TRUE(std::is_sorted(numbers.begin(), end, std::greater<>()))
        << "the ring from " << first << " out of order";
    return numbers.front();
  }
};

// 50 runs killed at random moments of their saves; after each, the next start tidies the folder.
TEST_F(SaveKillTest, AStartAfterAKilledRunLeavesWholeRingsWithTheirNewestSave) {
  gSettings[0] = kStateA;
  SaveGame(0);  // the system data file exists from the start, as after any first run
  std::mt19937 random(4242);
  std::map<std::string, int> table;
  RingLog quick;
  RingLog automatic;
  for (int run = 0; run < 50; ++run) {
    SCOPED_TRACE(run);
    int log[2];
    ASSERT_EQ(pipe(log), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(log[0]);
      SaveRingsForever(run * 100000 + 1, log[1]);
    }
    close(log[1]);
    usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 40000)(random)));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    quick.started = automatic.started = -1;
    ReadRingLogs(log[0], quick, automatic);
    close(log[0]);

    bool temporary = false;
    bool staged = false;
    for (const std::string& name : Names()) {
      staged = staged || name.ends_with(".new");
      temporary = temporary ||
                  !(name.ends_with(".sav") || name.ends_with(".new") || name.ends_with(".bak"));
    }
    ++table[std::string(temporary ? "temporary " : "") + (staged ? "staged save" : "") +
            (temporary || staged ? "" : "nothing")];

    TidySaveFolder();
    for (const std::string& name : Names()) {
      EXPECT_TRUE(name == "save00.sav" || name == "save00.sav.bak" || IsRingSlotName(name))
          << "stray " << name;
    }
    ExpectWholeSystemData("save00.sav");
    if (SaveExists("save00.sav.bak")) ExpectWholeSystemData("save00.sav.bak");
    // Each ring starts with its newest completed save, or with the one the kill cut short once
    // it was staged whole.
    for (auto [first, ring] : {std::pair{191, &quick}, std::pair{181, &automatic}}) {
      int32_t newest = ExpectWholeRing(first);
      EXPECT_TRUE(newest == ring->completed || newest == ring->started)
          << first << ": " << newest << ", completed " << ring->completed << ", cut short "
          << ring->started;
      ring->completed = newest;
    }
  }
  std::printf("what a kill left        runs\n");
  for (const auto& [left, runs] : table) std::printf("%-23s %4d\n", left.c_str(), runs);
}

}  // namespace
