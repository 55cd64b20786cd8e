// "registry.ini" is a text file in the player's configuration folder that anything may have
// edited: start-up reads the game's values from it, each in the range the engine can use, and a
// value written afterwards reads back as written while every other value stays as it read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "memory_folder.h"
#include "platform/registry.h"

namespace {

constexpr int32_t kBaseFontSize = 24;

void UseConfigFolder() {
  static const bool ready = [] {
    setenv("XDG_CONFIG_HOME", MemoryFolder().Path().c_str(), 1);
    std::filesystem::create_directories(RegistryFilePath().parent_path());
    gRegistryKey = "Pellwick";
    gRegistrySection = "ZOLT";
    return true;
  }();
  (void)ready;
}

void UseRecordDefaults() {
  gConfig = {};
  gConfig[CfgBaseFontSize] = kBaseFontSize;
  gConfig[CfgDefaultScreenMode] = 1;
  for (int i = 0; i < 4; ++i) gConfigTexts[10 + i] = "NAME" + std::to_string(i);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseConfigFolder();
  std::ofstream(RegistryFilePath(), std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  UseRecordDefaults();
  ReadRegistrySettings();
  if (gScreenMode < kWindowMode || gScreenMode > kMaximisedMode) __builtin_trap();
  if (gFontMetrics.base_size < 1 || gFontMetrics.base_size > 255) __builtin_trap();
  if (gAnimSafeDelay < 0 || gAnimSafeDelay > 100) __builtin_trap();
  if ((gFullScreenSize.width > 0) != (gFullScreenSize.height > 0) || gFullScreenSize.width < 0)
    __builtin_trap();

  // A face name whose trail byte is "\" and that holds the escape character itself.
  const std::string face = Sjis("表示%体") + "\\\x01";
  const RegIniFile key(gRegistryKey);
  const std::string name = key.ReadString(gRegistrySection, "NAME1", "-");
  const int32_t mode = key.ReadInteger(gRegistrySection, "CFG_SCR", -1);
  if (!key.WriteString(gRegistrySection, "FONT_NAME", face)) return 0;
  if (key.ReadString(gRegistrySection, "FONT_NAME", "") != face ||
      key.ReadString(gRegistrySection, "NAME1", "-") != name ||
      key.ReadInteger(gRegistrySection, "CFG_SCR", -1) != mode)
    __builtin_trap();
  return 0;
}
