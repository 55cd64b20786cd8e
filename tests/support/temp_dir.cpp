/*
 * A uniquely named folder made by mkdtemp, filled by relative path and removed whole on
 * destruction.
 */
#include "temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zolt-XXXXXX").string();
  // mkdtemp fills in the XXXXXX inside the buffer, so pattern becomes the folder's path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing; a failed removal is left behind.
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::Write(std::string_view relative, std::string_view bytes) const {
  // An absolute path would replace path_ here.
  std::filesystem::path file = path_ / std::filesystem::path(relative);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

std::filesystem::path TempDir::Write(std::string_view relative,
                                     const std::vector<uint8_t>& bytes) const {
  return Write(relative,
               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
