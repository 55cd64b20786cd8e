// Table archives (scripts, pictures, music) for `zlk list` and `zlk extract`.
#include "core/archive/archive_file.h"
#include "core/archive/archive_table.h"
#include "core/input/script_entry_key.h"
#include "zlk_archive.h"

namespace {

// Serves one table archive from its parsed ArchiveTable; the member list is built once in the
// constructor from the table's names and sizes.
class TableArchive : public ZlkArchive {
 public:
  TableArchive(ArchiveTable table, std::string description, bool pictures)
      : table_(std::move(table)), description_(std::move(description)), pictures_(pictures) {
    for (int i = 0; i < table_.Count(); ++i) {
      members_.push_back({table_.names[i], uint64_t(table_.sizes[i])});
    }
  }

  std::string Description() const override { return description_; }
  const std::vector<ZlkArchiveMember>& Members() const override { return members_; }
  // Scrambled script archives are unscrambled after reading, so extract yields the bytes the
  // engine uses.
  bool Read(size_t index, std::vector<uint8_t>& data) override {
    if (!ReadArchiveEntry(table_, static_cast<int>(index), data)) return false;
    if (table_.scrambled) UnscrambleScriptEntry(data);
    return true;
  }
  bool HoldsArchiveImages() const override { return pictures_; }

 private:
  ArchiveTable table_;
  std::string description_;
  bool pictures_;
  std::vector<ZlkArchiveMember> members_;
};

std::unique_ptr<ZlkArchive> OpenTableArchive(const std::string& path) {
  ArchiveFile file;
  std::vector<uint8_t> head;
  if (!file.Open(path) || !file.ReadAt(0, kArchiveHeaderSize, head)) return nullptr;
  ArchiveHeader header =
      ParseArchiveHeader(std::span<const uint8_t, kArchiveHeaderSize>(head.data(), head.size()));
  // The four mark bytes decide the kind, and the third one separates the variants below.
  std::string mark(header.mark, header.mark + 4);
  ArchiveKind kind;
  bool pictures = false;
  std::string description = "table archive " + mark + ": ";
  // Script marks are tried first; a file that neither kind accepts returns nullptr, so
  // OpenZlkArchive moves on to the other registered kinds.
  if (ArchiveMarkAccepted(ArchiveKind::kScript, header)) {
    kind = ArchiveKind::kScript;
    description += mark[2] == 'E' ? "scripts, scrambled" : "scripts";
  } else if (ArchiveMarkAccepted(ArchiveKind::kGraphic, header)) {
    kind = ArchiveKind::kGraphic;
    // A graphic mark with 'B' as its third byte holds music, so HoldsArchiveImages is false for
    // it.
    pictures = mark[2] != 'B';
    description += pictures ? "pictures" : "music";
  } else {
    return nullptr;
  }
  ArchiveTable table;
  if (!ReadArchiveTable(path, kind, table)) return nullptr;
  return std::make_unique<TableArchive>(std::move(table), description, pictures);
}

// Built during static initialization, which registers the opener for OpenZlkArchive.
const ZlkArchiveKind kTableArchives(OpenTableArchive);

}  // namespace
