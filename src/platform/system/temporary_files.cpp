#include "platform/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/sjis.h"

namespace {

constexpr int kNameAttempts = 100;

std::atomic<unsigned> gTemporaryCount{0};

// The decimal number after the last '.' of `name`, which is cut before that '.'; nothing (the
// name kept) for another ending.
std::optional<uint64_t> TakeNumber(std::string_view& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const char* first = name.data() + dot + 1;
  const char* last = name.data() + name.size();
  uint64_t value = 0;
  auto [end, error] = std::from_chars(first, last, value);
  if (first == last || error != std::errc() || end != last) return std::nullopt;
  name = name.substr(0, dot);
  return value;
}

struct TemporaryName {
  std::string_view target;
  pid_t writer = 0;
};

// The target and writer of a temporary's name; nothing for a name of another form.
std::optional<TemporaryName> ParseTemporaryName(std::string_view name) {
  if (!TakeNumber(name)) return std::nullopt;
  std::optional<uint64_t> pid = TakeNumber(name);
  if (!pid || *pid == 0 || *pid > INT32_MAX || name.empty()) return std::nullopt;
  return TemporaryName{name, static_cast<pid_t>(*pid)};
}

// A process another user runs answers EPERM, and counts as running.
bool WriterGone(pid_t pid) {
  return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string CreateTemporary(const std::string& target,
                            const std::function<bool(const std::string& name)>& create) {
  const std::string stem = target + "." + std::to_string(getpid()) + ".";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = stem + std::to_string(gTemporaryCount++);
    if (create(name)) return name;
    if (errno != EEXIST) break;
  }
  return {};
}

int OpenTemporary(const std::string& target, mode_t mode, std::string& name) {
  int fd = -1;
  name = CreateTemporary(target, [&](const std::string& candidate) {
    fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    return fd >= 0;
  });
  return fd;
}

void RemoveOrphanedTemporaries(const std::string& folder,
                               const std::function<bool(std::string_view target)>& is_target) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  std::vector<std::string> orphans;
  while (dirent* entry = readdir(dir)) {
    std::optional<TemporaryName> name = ParseTemporaryName(entry->d_name);
    if (!name || !is_target(name->target)) continue;
    // No writer makes anything but a plain file: a link or the like is nobody's temporary.
    struct stat info;
    bool plain = fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                 S_ISREG(info.st_mode);
    if (!plain || WriterGone(name->writer)) orphans.emplace_back(entry->d_name);
  }
  for (const std::string& orphan : orphans) unlinkat(dirfd(dir), orphan.c_str(), 0);
  closedir(dir);
}

void RemoveOrphanedTemporariesOf(const std::string& target) {
  const std::filesystem::path path(target);
  const std::string name = ToUpperAscii(path.filename().string());
  RemoveOrphanedTemporaries(path.parent_path().string(),
                            [&](std::string_view found) { return ToUpperAscii(found) == name; });
}
