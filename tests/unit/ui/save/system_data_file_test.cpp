#include "ui/save/system_data_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/routing.h"
#include "core/config/game_config.h"
#include "core/config/param_text.h"
#include "core/startup/initialize_game.h"
#include "refusing_file_system.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "temp_dir.h"
#include "ui/save/save_game.h"
#include "ui/save/save_state.h"

namespace {

// The checksum as an independent reader computes it: reflected CRC-32, from 0, not inverted.
uint32_t IndependentCrc(const std::vector<uint8_t>& bytes, size_t length) {
  uint32_t crc = 0;
  for (size_t i = 0; i < length; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24;
}

class SystemDataFileTest : public ::testing::Test {
 protected:
  void SetUp() override { gSaveFolder = (dir.Path() / "save").string(); }

  std::filesystem::path File(const std::string& name) const { return dir.Path() / "save" / name; }
  std::vector<uint8_t> Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    dir.Write("save/" + name, bytes);
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "save")) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  // A whole file whose first read-flag byte, setting G0 and B20000 hold `mark`.
  static std::vector<uint8_t> GoodFile(uint8_t mark) {
    std::vector<uint8_t> file(kSystemDataSize, 0);
    file[4] = mark;
    file[68225] = mark;
    file[68629] = mark;
    uint32_t sum = IndependentCrc(file, 68625);
    for (int b = 0; b < 4; ++b) file[68625 + b] = static_cast<uint8_t>(sum >> (8 * b));
    return file;
  }

  TempDir dir;
};

TEST(SystemDataChecksum, IsTheReflectedCrcFromZeroWithoutInversion) {
  const uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(UpdateCrc32(abc, 3, 0), 0xCA6598D0u);
}

TEST_F(SystemDataFileTest, WrittenFileHoldsEveryBlockAtItsOffset) {
  gReadFlags[0] = 0x81;
  gReadFlags[65535] = 0x02;
  gSeenFlags[2047] = 0x40;
  gReservedFlags[511] = 0x11;
  gGlobalFlags[124] = 0x80;
  gSettings[0] = -2;
  gSettings[99] = 0x01020304;
  gVarB[20000] = 7;
  gVarB[29999] = 9;
  gVarB[19999] = 5;  // not global
  ASSERT_TRUE(WriteSystemDataFile(true));

  std::vector<uint8_t> file = Read("save00.sav");
  ASSERT_EQ(file.size(), 78629u);
  EXPECT_EQ(file[4], 0x81);
  EXPECT_EQ(file[4 + 65535], 0x02);
  EXPECT_EQ(file[65540 + 2047], 0x40);
  EXPECT_EQ(file[67588 + 511], 0x11);
  EXPECT_EQ(file[68100 + 124], 0x80);
  EXPECT_EQ(U32At(file, 68225), 0xFFFFFFFEu);
  EXPECT_EQ(U32At(file, 68225 + 4 * 99), 0x01020304u);
  EXPECT_EQ(U32At(file, 68625), IndependentCrc(file, 68625));
  EXPECT_EQ(file[68629], 7);
  EXPECT_EQ(file[78628], 9);
}

TEST_F(SystemDataFileTest, FirstFourBytesAreKeptFromThePreviousFile) {
  std::vector<uint8_t> old = GoodFile(0);
  old[0] = 0xDE;
  old[3] = 0xAD;
  uint32_t sum = IndependentCrc(old, 68625);
  for (int b = 0; b < 4; ++b) old[68625 + b] = static_cast<uint8_t>(sum >> (8 * b));
  Write("save00.sav", old);
  WriteSystemData();
  std::vector<uint8_t> file = Read("save00.sav");
  EXPECT_EQ(file[0], 0xDE);
  EXPECT_EQ(file[3], 0xAD);
}

TEST_F(SystemDataFileTest, SaveMergesClearedFlagsWhileTheFlagWriteStoresThemCleared) {
  SetReadFlag(100);
  SetGlobalFlag(5);
  SaveGame(0);
  ClearReadFlag(100);
  gGlobalFlags.fill(0);
  SaveGame(0);
  std::vector<uint8_t> merged = Read("save00.sav");
  EXPECT_EQ(merged[4 + 100 / 8] & (1 << (100 % 8)), 1 << (100 % 8));
  EXPECT_EQ(merged[68100] & (1 << 5), 1 << 5);

  WriteSystemData();
  std::vector<uint8_t> copied = Read("save00.sav");
  EXPECT_EQ(copied[4 + 100 / 8], 0);
  EXPECT_EQ(copied[68100], 0);
  EXPECT_EQ(U32At(copied, 68625), IndependentCrc(copied, 68625));
}

// Another run of the title stores its flags between this run's writes: the flag write keeps
// them, and clears only what this run cleared.
TEST_F(SystemDataFileTest, TheFlagWriteKeepsTheFlagsAnotherRunStored) {
  Write("save00.sav", GoodFile(0x01));  // read flag 0, stored before this run began
  ReadSystemDataFile();
  SetReadFlag(8);
  SetGlobalFlag(5);
  WriteSystemData();
  std::vector<uint8_t> other = Read("save00.sav");
  other[4] |= 0x02;      // read flag 1
  other[68100] |= 0x40;  // E6
  uint32_t sum = IndependentCrc(other, 68625);
  for (int b = 0; b < 4; ++b) other[68625 + b] = static_cast<uint8_t>(sum >> (8 * b));
  Write("save00.sav", other);

  ClearReadFlag(0);
  ClearGlobalFlag(5);
  SetReadFlag(9);
  WriteSystemData();
  std::vector<uint8_t> file = Read("save00.sav");
  EXPECT_EQ(file[4], 0x02) << "read flag 0 cleared, 1 kept";
  EXPECT_EQ(file[5], 0x03) << "read flags 8 and 9";
  EXPECT_EQ(file[68100], 0x40) << "E5 cleared, E6 kept";
  EXPECT_EQ(U32At(file, 68625), IndependentCrc(file, 68625));
}

TEST_F(SystemDataFileTest, EmotionSymbolHoldRefusesTheSaveButNotTheFlagWrite) {
  gManpuHold = 1;
  SaveGame(0);
  EXPECT_FALSE(std::filesystem::exists(File("save00.sav")));
  WriteSystemData();
  EXPECT_TRUE(std::filesystem::exists(File("save00.sav")));
  gManpuHold = 0;
}

TEST_F(SystemDataFileTest, PreviousWholeFileIsKeptAsBackup) {
  gSettings[0] = 1;
  WriteSystemData();
  gSettings[0] = 2;
  WriteSystemData();
  EXPECT_EQ(U32At(Read("save00.sav.bak"), 68225), 1u);
  EXPECT_EQ(U32At(Read("save00.sav"), 68225), 2u);
  EXPECT_FALSE(std::filesystem::exists(File("save00.sav.tmp")));
}

// The previous whole file is kept as the backup on every file system (a USB stick's refuses hard
// links), as far as it was read: a longer file is never read whole nor carried into the backup.
// One damaged byte in the file then costs no lasting flag.
TEST_F(SystemDataFileTest, ThePreviousFileIsKeptAsReadOnEveryFileSystem) {
  for (bool links_refused : {false, true}) {
    for (std::uintmax_t size : {std::uintmax_t{kSystemDataSize}, std::uintmax_t{1} << 26}) {
      SCOPED_TRACE(std::string(links_refused ? "links refused, " : "") + std::to_string(size));
      std::filesystem::remove_all(dir.Path() / "save");
      std::optional<RefusingFileSystem> refusing;
      if (links_refused) refusing.emplace();
      Write("save00.sav", GoodFile(3));
      std::filesystem::resize_file(File("save00.sav"), size);  // sparse past the file's bytes
      ReadSystemDataFile();
      EXPECT_EQ(gSettings[0], 3);
      gSettings[0] = 4;
      WriteSystemData();
      EXPECT_EQ(Read("save00.sav.bak"), GoodFile(3));
      EXPECT_EQ(std::filesystem::file_size(File("save00.sav")), kSystemDataSize);

      std::vector<uint8_t> damaged = Read("save00.sav");
      damaged[100] ^= 1;
      Write("save00.sav", damaged);
      gReadFlags.fill(0);
      ReadSystemDataFile();
      EXPECT_EQ(gReadFlags[0], 3);
      EXPECT_EQ(gSettings[0], 3);
      EXPECT_EQ(Names(), (std::set<std::string>{"save00.sav.bad", "save00.sav.bak"}));
    }
  }
}

// A write cut short between its renames can leave the file and its backup as two names of one
// file; the next write keeps that file as the backup and leaves nothing else behind.
TEST_F(SystemDataFileTest, ABackupThatIsTheFileItselfLeavesNothingBehind) {
  Write("save00.sav", GoodFile(3));
  std::filesystem::create_hard_link(File("save00.sav"), File("save00.sav.bak"));
  ReadSystemDataFile();
  gSettings[0] = 4;
  WriteSystemData();
  EXPECT_EQ(Names(), (std::set<std::string>{"save00.sav", "save00.sav.bak"}));
  EXPECT_EQ(Read("save00.sav.bak"), GoodFile(3));
  EXPECT_EQ(U32At(Read("save00.sav"), 68225), 4u);
}

TEST_F(SystemDataFileTest, StartUpTakesAWholeFile) {
  gReadFlags[0] = 0x10;  // ORed with the file's
  Write("save00.sav", GoodFile(0x03));
  ReadSystemDataFile();
  EXPECT_EQ(gReadFlags[0], 0x13);
  EXPECT_EQ(gSettings[0], 3);
  EXPECT_EQ(gVarB[20000], 3);
}

TEST_F(SystemDataFileTest, StartUpWithoutAFileTakesTheThirteenDefaults) {
  const std::array<std::pair<int, int>, 13> defaults = {{{SettingRightClick, 246},
                                                         {SettingClickKeepsVoice, 247},
                                                         {SettingReadColour, 248},
                                                         {SettingKeepSkip, 249},
                                                         {SettingWheelBacklog, 250},
                                                         {SettingPlayInactive, 251},
                                                         {SettingWindowAlpha, 207},
                                                         {SettingWindowColourRed, 253},
                                                         {SettingWindowColourGreen, 254},
                                                         {SettingWindowColourBlue, 255},
                                                         {SettingAutoSpeed, 256},
                                                         {SettingTextSpeed, 257},
                                                         {SettingSkipMode, 258}}};
  for (const auto& [setting, cell] : defaults) gConfig[cell] = 1000 + cell;
  gSettings[SettingMasterVolume] = 77;
  gVarB[20000] = 4;
  ReadSystemDataFile();
  for (const auto& [setting, cell] : defaults) EXPECT_EQ(gSettings[setting], 1000 + cell);
  EXPECT_EQ(gSettings[SettingMasterVolume], 0);
  EXPECT_EQ(gVarB[20000], 4);  // left as it was
}

// A damaged file never fails start-up: it is set aside as .bad and the backup or cleared data
// take its place.
// Without a backup, the flags and the global B variables are cleared and the settings are the
// configured defaults, so the game stays playable (its window shown, text at the title's speed).
struct DamagedCase {
  const char* name;
  size_t size;  // 0: the good file with its checksum spoiled
  bool good_backup;
  int expected_setting;
  int expected_b;
  int expected_text_speed;
  int expected_window_alpha;
};

TEST_F(SystemDataFileTest, DamagedFilesAreSetAsideAndNeverFailStartUp) {
  gConfig[257] = 60;   // default text speed
  gConfig[207] = 200;  // default window opacity
  const DamagedCase cases[] = {
      {"empty", 1, false, 0, 0, 60, 200},
      {"four bytes", 5, false, 0, 0, 60, 200},
      {"one byte short", 78629, false, 0, 0, 60, 200},
      {"wrong checksum", 0, false, 0, 0, 60, 200},
      {"wrong checksum, backup", 0, true, 9, 9, 0, 0},
      {"short, backup", 5, true, 9, 9, 0, 0},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.Path() / "save");
    std::vector<uint8_t> file = GoodFile(5);
    if (c.size == 0) {
      file[68625] ^= 1;
    } else {
      file.resize(c.size - 1);
    }
    Write("save00.sav", file);
    if (c.good_backup) Write("save00.sav.bak", GoodFile(9));
    gSettings.fill(1);
    gVarB[20000] = 1;
    gReadFlags[0] = 0x40;
    ReadSystemDataFile();
    EXPECT_EQ(gSettings[0], c.expected_setting);
    EXPECT_EQ(gVarB[20000], c.expected_b);
    EXPECT_EQ(gReadFlags[0], c.good_backup ? 0x49 : 0);
    EXPECT_EQ(gSettings[SettingTextSpeed], c.expected_text_speed);
    EXPECT_EQ(gSettings[SettingWindowAlpha], c.expected_window_alpha);
    EXPECT_EQ(Read("save00.sav.bad"), file);
    EXPECT_FALSE(std::filesystem::exists(File("save00.sav")));
  }
}

TEST_F(SystemDataFileTest, LongerFileIsReadByItsFirstBytes) {
  std::vector<uint8_t> file = GoodFile(6);
  file.push_back(0xEE);
  Write("save00.sav", file);
  ReadSystemDataFile();
  EXPECT_EQ(gSettings[0], 6);
  EXPECT_TRUE(std::filesystem::exists(File("save00.sav")));
}

TEST_F(SystemDataFileTest, SaveMergesOnlyFromAWholeFile) {
  std::vector<uint8_t> damaged = GoodFile(0);
  damaged[4] = 0xFF;  // flags a damaged file would OR back in
  Write("save00.sav", damaged);
  gReadFlags.fill(0);
  SaveGame(0);
  std::vector<uint8_t> file = Read("save00.sav");
  EXPECT_EQ(file[4], 0);
  EXPECT_EQ(U32At(file, 68625), IndependentCrc(file, 68625));
}

}  // namespace
