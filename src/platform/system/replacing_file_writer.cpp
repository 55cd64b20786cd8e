/*
 * Builds a file's new content in a temporary beside the target and moves it into place by rename,
 * so the target name holds either the old file or the whole new one. After the first failed write,
 * later writes do nothing. That failure is remembered until Commit, which then discards the
 * temporary, and a writer destroyed without a successful Commit discards it too.
 */
#include "platform/replacing_file_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/temporary_files.h"

namespace {

// Every byte, at the file's end when `offset` is negative, else from `offset`.
bool WriteWhole(int fd, const uint8_t* data, size_t size, int64_t offset) {
  for (size_t done = 0; done < size;) {
    ssize_t count = offset < 0 ? write(fd, data + done, size - done)
                               : pwrite(fd, data + done, size - done,
                                        static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<size_t>(count);
  }
  return true;
}

}  // namespace

ReplacingFileWriter::ReplacingFileWriter(const std::filesystem::path& target, mode_t mode)
    : target_(target) {
  fd_ = OpenTemporary(target_.string(), mode, temporary_);
  failed_ = fd_ < 0;
}

ReplacingFileWriter::~ReplacingFileWriter() {
  Abandon();
}

bool ReplacingFileWriter::Write(const uint8_t* data, size_t size) {
  failed_ = failed_ || !WriteWhole(fd_, data, size, -1);
  return !failed_;
}

bool ReplacingFileWriter::WriteAt(uint64_t offset, const uint8_t* data, size_t size) {
  failed_ = failed_ || !WriteWhole(fd_, data, size, static_cast<int64_t>(offset));
  return !failed_;
}

bool ReplacingFileWriter::Commit() {
  if (failed_ || fd_ < 0) {
    Abandon();
    return false;
  }
  // The data reaches disk before the rename, so the target never names content that is still
  // unwritten; a failed close also counts as a failure.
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
