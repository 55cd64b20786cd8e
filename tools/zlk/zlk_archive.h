#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An archive that `zlk list` and `zlk extract` can read. Each archive kind's file registers an
// opener with a static ZlkArchiveKind, so kinds are added without touching the commands.
struct ZlkArchiveMember {
  std::string name;  // engine text; "\" separates folders
  uint64_t size;
};

class ZlkArchive {
 public:
  virtual ~ZlkArchive() = default;
  virtual std::string Description() const = 0;  // one line: the kind and its variant
  virtual const std::vector<ZlkArchiveMember>& Members() const = 0;
  // The member's bytes as the engine reads them (unscrambled, unpacked). False when unreadable.
  virtual bool Read(size_t index, std::vector<uint8_t>& data) = 0;
  // The members are pictures in the engine's own format.
  virtual bool HoldsArchiveImages() const { return false; }
};

struct ZlkArchiveKind {
  // nullptr when the file is not of this kind.
  using Open = std::unique_ptr<ZlkArchive> (*)(const std::string& path);
  explicit ZlkArchiveKind(Open open);
  Open open;
};

// The first registered kind that opens the file, or nullptr.
std::unique_ptr<ZlkArchive> OpenZlkArchive(const std::string& path);
