#include "ui/screens/save_folder_listing.h"

#include <filesystem>
#include <system_error>

#include "platform/file_services.h"
#include "platform/title_paths.h"
#include "ui/save/save_state.h"

namespace fs = std::filesystem;

namespace {

std::string UpperAscii(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

// The slot file's own name: what follows the separator SaveFilePath puts before it.
std::string SlotFileName(const std::string& path) {
  return path.substr(path.rfind('\\') + 1);
}

}  // namespace

SaveFolderListing::SaveFolderListing() {
  // Every slot file lies in the folder of the first one, in the title's folder or in the fallback.
  const std::string first = SaveFilePath(1);
  for (const fs::path& file : {fs::path(HostPath(first)), fs::path(HostWritePath(first))}) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code error;
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
      names_.insert(UpperAscii(entry->path().filename().string()));
    }
  }
}

bool SaveFolderListing::SlotFileExists(int slot) const {
  const std::string path = SaveFilePath(slot);
  return names_.contains(UpperAscii(SlotFileName(path))) && FileExists(path);
}
