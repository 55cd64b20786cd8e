// Folder archives for `zlk list` and `zlk extract`.
#include "common/sjis.h"
#include "core/archive/folder_archive.h"
#include "zlk_archive.h"

namespace {

// A name in engine text: names in another code page are converted when they can be.
std::string EngineName(const FolderArchive& archive, const std::string& name) {
  // A name is kept as stored when the archive uses the default code page, when its code page has
  // no known charset, or when conversion to CP932 fails.
  const char* charset = ArchiveCodePageCharset(archive.code_page);
  if (archive.code_page == kDefaultArchiveCodePage || !charset) return name;
  return ConvertText(name, charset, "CP932").value_or(name);
}

// Lists the archive once, in the constructor. members_ and entries_ are filled in step, so index i
// means the same file in Members() and in Read(). Directories are left out.
class FolderArchiveMembers : public ZlkArchive {
 public:
  explicit FolderArchiveMembers(std::unique_ptr<FolderArchive> archive)
      : archive_(std::move(archive)) {
    for (FolderArchiveListing& listing : ListFolderArchive(*archive_)) {
      if (listing.entry.IsDirectory()) continue;
      std::string name;
      for (const std::string& part : listing.names)
        name += (name.empty() ? "" : "\\") + EngineName(*archive_, part);
      members_.push_back({name, listing.entry.size});
      entries_.push_back(listing.entry);
    }
  }

  std::string Description() const override {
    return "folder archive version " + std::to_string(archive_->version) + ", code page " +
           std::to_string(archive_->code_page);
  }
  const std::vector<ZlkArchiveMember>& Members() const override { return members_; }
  bool Read(size_t index, std::vector<uint8_t>& data) override {
    // An index past the list reads nothing and returns false.
    return index < entries_.size() && ReadFolderArchiveMember(*archive_, entries_[index], data);
  }

 private:
  std::unique_ptr<FolderArchive> archive_;
  std::vector<ZlkArchiveMember> members_;
  std::vector<FolderArchiveFileEntry> entries_;
};

// Returns nullptr when OpenFolderArchive reports failure with a nonzero result.
std::unique_ptr<ZlkArchive> OpenFolderArchiveMembers(const std::string& path) {
  auto archive = std::make_unique<FolderArchive>();
  if (OpenFolderArchive(*archive, path) != 0) return nullptr;
  return std::make_unique<FolderArchiveMembers>(std::move(archive));
}

// Registers OpenFolderArchiveMembers as one kind of archive that zlk can open.
const ZlkArchiveKind kFolderArchives(OpenFolderArchiveMembers);

}  // namespace
