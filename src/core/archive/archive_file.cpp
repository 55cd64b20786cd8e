/*
 * Opens a file by its engine name through HostReadPath, records the file's size, and serves
 * bounded reads at absolute offsets.
 */
#include "core/archive/archive_file.h"

#include <sys/stat.h>

#include "platform/title_paths.h"

ArchiveFile::~ArchiveFile() {
  Close();
}

bool ArchiveFile::Open(const std::string& name) {
  Close();
  file_ = std::fopen(HostReadPath(name).c_str(), "rb");
  if (!file_) return false;
  // A folder of the archive's name opens too, but is no archive file.
  struct stat info;
  bool regular = fstat(fileno(file_), &info) == 0 && S_ISREG(info.st_mode);
  // The size is found by seeking to the end; a file that is not regular, or a failed seek, gives
  // -1, and the open is undone.
  off_t end = regular && fseeko(file_, 0, SEEK_END) == 0 ? ftello(file_) : -1;
  if (end < 0) {
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  size_ = static_cast<uint64_t>(end);
  return true;
}

void ArchiveFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  size_ = 0;
}

bool ArchiveFile::ReadAt(uint64_t offset, size_t count, std::vector<uint8_t>& out) {
  // The offset is checked against size_ first, so size_ - offset cannot wrap. For example, size
  // 100, offset 90 and count 20 fail because 10 < 20.
  if (!file_ || offset > size_ || size_ - offset < count) return false;
  out.resize(count);
  if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  return std::fread(out.data(), 1, count, file_) == count;
}
