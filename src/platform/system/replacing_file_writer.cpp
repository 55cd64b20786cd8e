#include "platform/replacing_file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::atomic<unsigned> gTemporaryCount{0};

}  // namespace

// The temporary's name is new to this process; O_EXCL makes it new to every other one, and
// open(2) applies the umask as it would to the file itself.
ReplacingFileWriter::ReplacingFileWriter(const std::filesystem::path& target, mode_t mode)
    : target_(target) {
  const std::string stem = target_.string() + "." + std::to_string(getpid()) + ".";
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = stem + std::to_string(gTemporaryCount++);
    fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    temporary_.clear();
    failed_ = true;
  }
}

ReplacingFileWriter::~ReplacingFileWriter() {
  Abandon();
}

bool ReplacingFileWriter::Write(const uint8_t* data, size_t size) {
  for (size_t done = 0; !failed_ && done < size;) {
    ssize_t count = write(fd_, data + done, size - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0)
      failed_ = true;
    else
      done += static_cast<size_t>(count);
  }
  return !failed_;
}

bool ReplacingFileWriter::Commit() {
  if (failed_ || fd_ < 0) {
    Abandon();
    return false;
  }
  bool written = fsync(fd_) == 0;
  written = close(fd_) == 0 && written;
  fd_ = -1;
  if (written && std::rename(temporary_.c_str(), target_.c_str()) == 0) {
    temporary_.clear();
    return true;
  }
  Abandon();
  return false;
}

void ReplacingFileWriter::Abandon() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
  failed_ = true;
}
