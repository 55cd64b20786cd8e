#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

// A fresh folder under the system temp folder, removed with everything in it on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Writes a file below the folder (creating parent folders) and returns its path.
  std::filesystem::path Write(std::string_view relative, std::string_view bytes) const;
  std::filesystem::path Write(std::string_view relative, const std::vector<uint8_t>& bytes) const;

 private:
  std::filesystem::path path_;
};
