/*
 * Starts Xvfb as a child process on the first display from :90 to :99 with no socket in
 * /tmp/.X11-unix. It waits up to five seconds for that socket to appear and stops the server on
 * destruction. pid_ stays -1 when none comes up.
 */
#include "xvfb_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

XvfbDisplay::XvfbDisplay() {
  if (!fs::exists("/usr/bin/Xvfb")) return;
  for (int display = 90; display < 100 && pid_ < 0; ++display) {
    if (fs::exists("/tmp/.X11-unix/X" + std::to_string(display))) continue;
    name_ = ":" + std::to_string(display);
    pid_ = fork();
    if (pid_ == 0) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execl("/usr/bin/Xvfb", "Xvfb", name_.c_str(), "-screen", "0", "1280x720x24", nullptr);
      // Reached only when exec fails; 127 ends the child.
      _exit(127);
    }
    for (int wait = 0; wait < 50; ++wait) {
      if (fs::exists("/tmp/.X11-unix/X" + std::to_string(display))) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The socket did not appear within 50 waits of 100 ms, so this child is stopped and the next
    // display tried.
    Stop();
  }
}

XvfbDisplay::~XvfbDisplay() {
  Stop();
}

void XvfbDisplay::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}
