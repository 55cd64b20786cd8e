// "save00.sav" and its backup sit in the save folder, where anything may have happened to them:
// start-up takes the file, or its backup when the file is damaged, or the defaults. The input is
// the file; its backup is the same bytes with the checksum made to hold, so that both ways are
// taken. What is taken is what the file held, and it comes back alike through a write and a read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include "core/startup/initialize_game.h"
#include "memory_folder.h"
#include "script/variables.h"
#include "ui/save/load_game.h"
#include "ui/save/save_state.h"
#include "ui/save/system_data_file.h"

namespace {

constexpr size_t kGlobalBFirst = 20000;

struct PlayerData {
  decltype(gReadFlags) read;
  decltype(gSeenFlags) seen;
  decltype(gReservedFlags) reserved;
  decltype(gGlobalFlags) global;
  decltype(gSettings) settings;
  decltype(gVarB) b;
  bool operator==(const PlayerData&) const = default;
};

PlayerData Memory() {
  return {gReadFlags, gSeenFlags, gReservedFlags, gGlobalFlags, gSettings, gVarB};
}

void ClearMemory() {
  gReadFlags.fill(0);
  gSeenFlags.fill(0);
  gReservedFlags.fill(0);
  gGlobalFlags.fill(0);
  gSettings.fill(0);
  gVarB.fill(0);
  gOwnStoredFlags.clear();
}

const TempDir& SaveFolder() {
  static const TempDir& folder = []() -> const TempDir& {
    gSaveFolder = MemoryFolder().Path().string();
    return MemoryFolder();
  }();
  return folder;
}

void Put(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path folder = SaveFolder().Path();
  std::vector<uint8_t> backup(data, data + size);
  if (backup.size() >= kSystemDataSize) {
    const uint32_t sum = SystemDataChecksum(backup);
    for (size_t b = 0; b < 4; ++b)
      backup[kSystemDataSummed + b] = static_cast<uint8_t>(sum >> (8 * b));
  }
  Put(folder / "save00.sav", std::span(data, size));
  Put(folder / "save00.sav.bak", backup);
  ClearMemory();
  LoadGame(0);

  if (backup.size() >= kSystemDataSize) {
    // Taken into empty memory, the file's image is what memory puts back into it.
    std::vector<uint8_t> image(backup.begin(), backup.begin() + kSystemDataSize);
    std::vector<uint8_t> own(kSystemDataSize, 0);
    FillSystemData(image, own, true);
    if (!std::equal(image.begin(), image.end(), backup.begin())) __builtin_trap();
  } else if (std::ranges::any_of(gReadFlags, [](uint8_t f) { return f != 0; }) ||
             std::ranges::any_of(std::span(gVarB).subspan(kGlobalBFirst),
                                 [](uint8_t b) { return b != 0; })) {
    __builtin_trap();
  }

  const PlayerData taken = Memory();
  if (!WriteSystemDataFile(false)) return 0;
  ClearMemory();
  LoadGame(0);
  if (!(Memory() == taken)) __builtin_trap();
  return 0;
}
