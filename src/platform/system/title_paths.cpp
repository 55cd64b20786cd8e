#include "platform/title_paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "platform/system/xdg_dirs.h"

namespace fs = std::filesystem;

namespace {

fs::path gInstallDir;
fs::path gFallbackDir;  // empty: writes go to the install folder

// A host path with no exact Shift-JIS form, beside the stand-in the engine was given for it.
struct HostAlias {
  std::string engine;
  std::string host;
};
std::vector<HostAlias> gHostAliases;

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// The entry of `folder` whose name equals `name` ignoring case; the smallest such name when the
// folder holds several, so the choice does not depend on the directory order.
std::optional<std::string> FindEntryIgnoringCase(const std::string& folder, std::string_view name) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* entry = readdir(dir)) {
    std::string_view candidate = entry->d_name;
    if (EqualIgnoringAsciiCase(candidate, name) && (!found || candidate < *found))
      found = std::string(candidate);
  }
  closedir(dir);
  return found;
}

std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> components;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = std::min(path.find('/', start), path.size());
    if (end > start) components.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

std::string ResolveIgnoringCase(const std::string& path) {
  if (Exists(path)) return path;
  std::string resolved = path.starts_with('/') ? "/" : "";
  bool matching = true;  // once a component is missing, the rest is kept as given
  for (std::string_view component : Components(path)) {
    std::string folder = resolved;
    if (!resolved.empty() && !resolved.ends_with('/')) resolved += '/';
    std::string name(component);
    if (matching && !Exists(resolved + name)) {
      std::optional<std::string> entry = FindEntryIgnoringCase(folder, name);
      matching = entry.has_value();
      if (entry) name = *entry;
    }
    resolved += name;
  }
  return resolved;
}

fs::path Absolute(const std::string& host_path) {
  std::error_code ignored;
  return fs::absolute(host_path, ignored).lexically_normal();
}

// The path below the install folder, when `host_path` lies inside it.
std::optional<fs::path> RelativeToInstall(const std::string& host_path) {
  fs::path relative = Absolute(host_path).lexically_relative(gInstallDir);
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  return relative;
}

std::string SafeFolderName(std::string_view title) {
  std::string name = SjisToUtf8(title).value_or(std::string(title));
  for (char& c : name) {
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
  }
  if (name.empty() || name.starts_with('.')) name = "_" + name;
  return name;
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Tried rather than judged from the permission bits, which do not tell for a privileged user, a
// read-only mount or access lists.
bool CanCreateFileIn(const fs::path& folder) {
  const std::string probe = (folder / (".zolt-probe-" + std::to_string(getpid()))).string();
  int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  close(fd);
  unlink(probe.c_str());
  return true;
}

size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  return lead >= 0xC0 ? 2 : 1;
}

// Each character without a Shift-JIS form (or a byte that is no UTF-8) becomes "?".
std::string StandIn(std::string_view host_path) {
  std::string engine;
  for (size_t i = 0; i < host_path.size();) {
    size_t length =
        std::min(Utf8Length(static_cast<unsigned char>(host_path[i])), host_path.size() - i);
    engine += Utf8ToSjis(host_path.substr(i, length)).value_or("?");
    i += length;
  }
  return engine;
}

// The host path an aliased engine path stands for; nothing when it starts with no alias.
std::optional<std::string> Unalias(const std::string& slashed) {
  for (const HostAlias& alias : gHostAliases) {
    const std::string& prefix = alias.engine;
    if (!slashed.starts_with(prefix)) continue;
    if (slashed.size() > prefix.size() && slashed[prefix.size()] != '/') continue;
    std::string rest = slashed.substr(prefix.size());
    return alias.host + SjisToUtf8(rest).value_or(rest);
  }
  return std::nullopt;
}

}  // namespace

std::string HostPath(std::string_view engine_path) {
  std::string slashed = BackslashesToSlashes(engine_path);
  if (std::optional<std::string> host = Unalias(slashed)) return ResolveIgnoringCase(*host);
  if (Exists(slashed)) return slashed;
  return ResolveIgnoringCase(SjisToUtf8(slashed).value_or(slashed));
}

std::string HostReadPath(std::string_view engine_path) {
  std::string host = HostPath(engine_path);
  if (gFallbackDir.empty()) return host;
  std::optional<fs::path> relative = RelativeToInstall(host);
  if (!relative) return host;
  std::string overlay = ResolveIgnoringCase((gFallbackDir / *relative).string());
  return Exists(overlay) ? overlay : host;
}

std::string HostWritePath(std::string_view engine_path) {
  std::string host = HostPath(engine_path);
  if (gFallbackDir.empty()) return host;
  std::optional<fs::path> relative = RelativeToInstall(host);
  if (!relative) return host;
  return ResolveIgnoringCase((gFallbackDir / *relative).string());
}

std::string EnginePathFromHost(std::string_view host_path) {
  std::optional<std::string> sjis = Utf8ToSjis(host_path);
  if (sjis && SjisToUtf8(*sjis) == host_path) return *sjis;
  std::string engine = StandIn(host_path);
  std::erase_if(gHostAliases, [&](const HostAlias& alias) { return alias.engine == engine; });
  gHostAliases.insert(gHostAliases.begin(), {engine, std::string(host_path)});
  return engine;
}

void SetWritableFallback(const fs::path& install, const fs::path& fallback) {
  gInstallDir = Absolute(install.string());
  gFallbackDir = fallback.empty() ? fs::path() : Absolute(fallback.string());
  std::error_code ignored;
  if (!gFallbackDir.empty()) fs::create_directories(gFallbackDir, ignored);
}

void ChooseWritableLocation(std::string_view title, std::string_view folder) {
  fs::path install = fs::current_path();
  const std::string inner = HostPath(folder);
  if (CanCreateFileIn(install) && (!IsFolder(inner) || CanCreateFileIn(inner))) {
    SetWritableFallback(install, {});
    return;
  }
  SetWritableFallback(install, XdgDataHome() / "zolt" / SafeFolderName(title));
}
