#include "platform/replacing_file_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/temporary_files.h"

ReplacingFileWriter::ReplacingFileWriter(const std::filesystem::path& target, mode_t mode)
    : target_(target) {
  fd_ = OpenTemporary(target_.string(), mode, temporary_);
  failed_ = fd_ < 0;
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
