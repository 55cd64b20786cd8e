/*
 * Finds a data file: first in the data directory beside the running executable, read from
 * /proc/self/exe, else under ZOLT_SOURCE_DIR's data directory.
 */
#include "platform/engine_data.h"

std::filesystem::path EngineDataPath(std::string_view name) {
  std::error_code error;
  std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    std::filesystem::path beside = executable.parent_path() / "data" / name;
    if (std::filesystem::exists(beside, error)) return beside;
  }
  return std::filesystem::path(ZOLT_SOURCE_DIR) / "data" / name;
}
