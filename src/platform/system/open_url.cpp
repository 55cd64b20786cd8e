#include "platform/open_url.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/backend.h"

extern char** environ;

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
           return std::tolower(static_cast<unsigned char>(c)) == lower;
         });
}

bool IsAddressCharacter(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  return std::string_view("-._~:/?#[]@!&()*+,=%").find(c) != std::string_view::npos;
}

}  // namespace

bool IsOpenableAddress(std::string_view address) {
  size_t scheme = StartsWithIgnoringCase(address, "https://")  ? 8
                  : StartsWithIgnoringCase(address, "http://") ? 7
                                                               : 0;
  if (scheme == 0 || address.size() == scheme || address[scheme] == '/') return false;
  return std::all_of(address.begin(), address.end(), IsAddressCharacter);
}

bool OpenUrl(std::string_view address) {
  if (!IsOpenableAddress(address)) return false;
  return CurrentBackend().OpenAddress(std::string(address));
}

bool LaunchViewer(const char* address) {
  // The viewer is left to run on its own: an intermediate child starts it and ends at once, so
  // nothing is left to reap later; its exit status tells whether the viewer could be started.
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(address), nullptr};
    pid_t viewer;
    _exit(posix_spawnp(&viewer, program, nullptr, nullptr, argv, environ) == 0 ? 0 : 127);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
