/*
 * Resolves the per-user XDG folders from the environment. A variable is accepted only when it
 * holds an absolute path; otherwise a home-based or temporary default is used.
 */
#include "platform/system/xdg_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // An unset, empty or relative value is ignored, as the XDG rules require.
  if (!value || value[0] != '/') return std::nullopt;
  return fs::path(value);
}

fs::path Home() {
  if (auto home = AbsoluteFromEnvironment("HOME")) return *home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return fs::temp_directory_path();
}

}  // namespace

fs::path XdgConfigHome() {
  return AbsoluteFromEnvironment("XDG_CONFIG_HOME").value_or(Home() / ".config");
}

fs::path XdgDataHome() {
  return AbsoluteFromEnvironment("XDG_DATA_HOME").value_or(Home() / ".local" / "share");
}

fs::path XdgRuntimeDir() {
  return AbsoluteFromEnvironment("XDG_RUNTIME_DIR").value_or(fs::temp_directory_path());
}
