#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// Writes a file whole or not at all: the bytes go to a temporary file of its own beside the
// target (temporary_files.h), which takes the target's place only when every write succeeded. A
// file already there (even one that is mapped) is never truncated or written over in place. A
// writer dropped before Commit deletes its temporary file. The file is made with `mode` under
// the umask.
class ReplacingFileWriter {
 public:
  ReplacingFileWriter(const std::filesystem::path& target, mode_t mode);
  ~ReplacingFileWriter();
  ReplacingFileWriter(const ReplacingFileWriter&) = delete;
  ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

  // False once any write has failed (or the temporary could not be made); later writes do
  // nothing.
  bool Write(const uint8_t* data, size_t size);
  bool Write(const std::string& bytes) {
    return Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  // Writes over bytes already written (a header that sums up what follows it); later writes
  // still go on at the end. False once any write has failed.
  bool WriteAt(uint64_t offset, const uint8_t* data, size_t size);
  // Flushes and renames the temporary over the target; on failure the temporary is deleted and
  // the target left as it was.
  bool Commit();

 private:
  void Abandon();

  std::filesystem::path target_;
  std::string temporary_;
  int fd_ = -1;
  bool failed_ = false;
};
