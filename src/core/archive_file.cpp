/*
 * Finds install files by case-insensitive name and reads byte ranges from an open archive. The
 * archive's size is measured once at Open, and ReadAt checks each range against it.
 */
#include "core/archive_file.h"

#include <filesystem>
#include <system_error>

#include "common/sjis.h"

std::optional<std::string> FindInstallFile(const std::string& name) {
  std::error_code error;
  // An exact name is taken without scanning the folder.
  if (std::filesystem::is_regular_file(name, error)) return name;
  // Only a bare file name is matched loosely; a path is taken as given.
  if (name.find('/') != std::string::npos) return std::nullopt;
  std::string wanted = ToUpperAscii(name);
  std::filesystem::directory_iterator it(".", error), end;
  // A directory error ends the scan and is reported as no match.
  for (; !error && it != end; it.increment(error)) {
    std::string candidate = it->path().filename().string();
    if (ToUpperAscii(candidate) == wanted && it->is_regular_file(error)) return candidate;
  }
  return std::nullopt;
}

ArchiveFile::~ArchiveFile() {
  if (file_) std::fclose(file_);
}

bool ArchiveFile::Open(const std::string& name) {
  // Reopening closes any previous file first, so one object can be reused.
  if (file_) std::fclose(file_);
  size_ = 0;
  file_ = std::fopen(name.c_str(), "rb");
  if (!file_) return false;
  if (fseeko(file_, 0, SEEK_END) != 0 || ftello(file_) < 0) {
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  size_ = static_cast<uint64_t>(ftello(file_));
  return true;
}

bool ArchiveFile::ReadAt(uint64_t offset, size_t count, std::vector<uint8_t>& out) {
  // The range check is written as size_ - offset < count so that offset + count cannot overflow.
  if (!file_ || offset > size_ || size_ - offset < count) return false;
  out.resize(count);
  if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  return std::fread(out.data(), 1, count, file_) == count;
}
