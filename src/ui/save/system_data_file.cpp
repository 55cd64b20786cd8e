#include "ui/save/system_data_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "common/byte_reader.h"
#include "core/config/game_config.h"
#include "core/config/param_text.h"
#include "core/config/registry_settings.h"
#include "platform/file_services.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/save/save_state.h"

namespace {

constexpr size_t kReadFlagsAt = 4;
constexpr size_t kSeenFlagsAt = 65540;
constexpr size_t kReservedAt = 67588;
constexpr size_t kGlobalFlagsAt = 68100;
constexpr size_t kSettingsAt = 68225;
constexpr size_t kGlobalBAt = 68629;
constexpr size_t kGlobalBFirst = 20000;
constexpr size_t kGlobalBCount = 10000;

std::span<uint8_t> GlobalB() {
  return std::span<uint8_t>(gVarB).subspan(kGlobalBFirst, kGlobalBCount);
}

// A flag block of memory and its place in the file.
struct FlagBlock {
  size_t at;
  std::span<uint8_t> memory;
};

std::array<FlagBlock, 4> FlagBlocks() {
  return {{{kReadFlagsAt, gReadFlags},
           {kSeenFlagsAt, gSeenFlags},
           {kReservedAt, gReservedFlags},
           {kGlobalFlagsAt, gGlobalFlags}}};
}

// The flag write stores memory's flags, cleared ones included, yet another run of the title may
// have stored flags since this one last did: those stay, and only what this run cleared is
// cleared. Run alone, the file is what this run stored last, so the write is a plain copy.
void PutFlags(std::span<uint8_t> file, std::span<uint8_t> own, bool merge) {
  for (const FlagBlock& block : FlagBlocks()) {
    for (size_t i = 0; i < block.memory.size(); ++i) {
      const uint8_t set = block.memory[i];
      uint8_t& stored = file[block.at + i];
      uint8_t& left = own[block.at + i];
      if (merge) {
        stored |= set;
        left |= set;
      } else {
        stored = static_cast<uint8_t>((stored | set) & ~(left & ~set));
        left = set;
      }
    }
  }
}

void ClearPlayerData() {
  gReadFlags.fill(0);
  gSeenFlags.fill(0);
  gReservedFlags.fill(0);
  gGlobalFlags.fill(0);
  gSettings.fill(0);
}

// No flags, and the settings the title configures (a window to see, a speed to read at).
void UseConfiguredDefaults() {
  ClearPlayerData();
  CopySettingDefaults();
  gSettings[SettingPlayInactive] = gConfig[CfgDefaultSoundGlobal];
}

// A damaged file is set aside rather than overwritten, so that its bytes can still be looked at.
void SetAside(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string why = bytes.size() < kSystemDataSize
                              ? "too short, " + std::to_string(bytes.size()) + " bytes"
                              : "checksum wrong";
  std::fprintf(stderr, "zolt: save00.sav is damaged (%s); kept as save00.sav.bad\n", why.c_str());
  MoveFileReplacing(path, path + ".bad");
}

}  // namespace

uint32_t SystemDataChecksum(std::span<const uint8_t> file) {
  return UpdateCrc32(file.data(), std::min(file.size(), kSystemDataSummed), 0);
}

bool SystemDataIntact(std::span<const uint8_t> file) {
  if (file.size() < kSystemDataSize) return false;
  return ReadU32At(file, kSystemDataSummed) == SystemDataChecksum(file);
}

void FillSystemData(std::span<uint8_t> file, std::span<uint8_t> own, bool merge) {
  PutFlags(file, own, merge);
  for (size_t i = 0; i < gSettings.size(); ++i) {
    uint32_t value = static_cast<uint32_t>(gSettings[i]);
    for (size_t b = 0; b < 4; ++b)
      file[kSettingsAt + 4 * i + b] = static_cast<uint8_t>(value >> (8 * b));
  }
  uint32_t sum = SystemDataChecksum(file);
  for (size_t b = 0; b < 4; ++b) file[kSystemDataSummed + b] = static_cast<uint8_t>(sum >> (8 * b));
  std::ranges::copy(GlobalB(), file.begin() + kGlobalBAt);
}

void TakeSystemData(std::span<const uint8_t> file) {
  for (const FlagBlock& block : FlagBlocks()) {
    for (size_t i = 0; i < block.memory.size(); ++i) block.memory[i] |= file[block.at + i];
  }
  for (size_t i = 0; i < gSettings.size(); ++i) {
    gSettings[i] = ReadI32At(file, kSettingsAt + 4 * i).value_or(0);
  }
  std::ranges::copy(file.subspan(kGlobalBAt, kGlobalBCount), GlobalB().begin());
}

bool WriteSystemDataFile(bool merge) {
  const std::string path = SaveFilePath(0);
  FolderTurn turn = SaveFolderTurn();
  std::vector<uint8_t> file(kSystemDataSize, 0);
  std::optional<std::vector<uint8_t>> old = ReadOwnFileHead(path, kSystemDataSize);
  const bool intact = old && SystemDataIntact(*old);
  // Only a whole file is merged from; the first 4 bytes are kept from whatever is there.
  if (intact) {
    std::copy_n(old->begin(), kSystemDataSize, file.begin());
  } else if (old && old->size() >= 4) {
    std::copy_n(old->begin(), 4, file.begin());
  }
  std::vector<uint8_t> own = gOwnStoredFlags.empty() ? file : gOwnStoredFlags;
  FillSystemData(file, own, merge);
  if (intact) KeepAsBackup(path, path + ".bak", *old);
  if (WriteFileReplacing(path, {file})) {
    gOwnStoredFlags = std::move(own);
    return true;
  }
  ReportUnwritableSave(path, false);
  return false;
}

void WriteSystemData() {
  if (gWriteSystemDataTestHook) return gWriteSystemDataTestHook();

  WriteSystemDataFile(false);
}

void ReadSystemDataFile() {
  const std::string path = SaveFilePath(0);
  FolderTurn turn = SaveFolderTurn();
  gOwnStoredFlags.assign(kSystemDataSize, 0);
  std::optional<std::vector<uint8_t>> file = ReadOwnFileHead(path, kSystemDataSize);
  if (!file) {
    UseConfiguredDefaults();
    return;
  }
  if (SystemDataIntact(*file)) {
    TakeSystemData(*file);
    std::copy_n(file->begin(), kSystemDataSize, gOwnStoredFlags.begin());
    return;
  }
  SetAside(path, *file);
  std::optional<std::vector<uint8_t>> backup = ReadOwnFileHead(path + ".bak", kSystemDataSize);
  if (backup && SystemDataIntact(*backup)) {
    std::fprintf(stderr, "zolt: save00.sav.bak taken in its place\n");
    TakeSystemData(*backup);
    std::copy_n(backup->begin(), kSystemDataSize, gOwnStoredFlags.begin());
    return;
  }
  UseConfiguredDefaults();
  std::ranges::fill(GlobalB(), 0);
}
