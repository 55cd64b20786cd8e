#include "core/archive/archive_file_layer.h"

#include <array>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "common/sjis.h"
#include "core/archive/archive_member_stream.h"
#include "core/archive/archive_path.h"
#include "core/archive/folder_archive.h"

namespace {

constexpr uint32_t kHandleTag = 0xF0000000u;
constexpr uint32_t kHandleSerialMask = 0x0FFFFFFFu;
// The record of a handle is its serial's low bits; the serial counts opens, so a closed handle is
// not given out again until 2^28 more files have been opened.
constexpr uint32_t kRecordIndexMask = kMaxOpenArchiveFiles - 1;
static_assert((kMaxOpenArchiveFiles & kRecordIndexMask) == 0);
constexpr std::string_view kDefaultExtension = "DXA";
constexpr size_t kMaxExtensionLength = 63;

struct CachedArchive {
  int32_t references = 0;
  std::unique_ptr<FolderArchive> archive;
  std::string full_path;  // as MakeArchiveFullPath gives it
};

// The folder of the archive found last, so that the next open below it skips the walk.
struct LastHit {
  std::string folder;
  std::string archive_path;
  std::string disk_path;
  int index = -1;
};

struct OpenFileRecord {
  uint32_t serial = 0;
  bool member = false;
  uint32_t plain_handle = 0;
  int archive_index = -1;
  MemberStream stream;
};

struct ResolvedPath {
  int index;
  std::string member_path;
};

// Everything below is guarded by gLock, except that reads, seeks and tells look a record up
// without it: a handle is used by one thread at a time, and its record does not move.
std::mutex gLock;
bool gStarted = false;
// The install folder as paths name it (engine text), and as the disk names it: a host path
// with no Shift-JIS form does not come back from its engine form.
std::string gInstallFullPath;
std::string gInstallHostFolder;
std::string gExtension(kDefaultExtension);
std::string gKeyString;
std::array<CachedArchive, kMaxCachedFolderArchives> gArchiveCache;
LastHit gLastHit;
std::array<std::unique_ptr<OpenFileRecord>, kMaxOpenArchiveFiles> gOpenFiles;
size_t gOpenCount = 0;
uint32_t gNextSerial = 0;

void PurgeLocked() {
  for (CachedArchive& cached : gArchiveCache) {
    if (cached.archive && cached.references < 1) cached = CachedArchive{};
  }
}

void StartLocked() {
  // Without a known install folder no path is archived.
  std::string install;
  std::error_code error;
  gInstallHostFolder = std::filesystem::current_path(error).string();
  if (error || PlainFileOpTable().get_dir(&install) != 0) gInstallHostFolder.clear();
  gInstallFullPath = MakeArchiveFullPath(install);
  gLastHit = LastHit{};
  PurgeLocked();
  gStarted = true;
}

int AcquireFolderArchive(const std::string& full_path, const std::string& disk_path, int hint) {
  auto take = [](int index) {
    ++gArchiveCache[index].references;
    return index;
  };
  if (hint >= 0 && gArchiveCache[hint].archive && gArchiveCache[hint].full_path == full_path)
    return take(hint);
  for (size_t i = 0; i < gArchiveCache.size(); ++i) {
    if (gArchiveCache[i].archive && gArchiveCache[i].full_path == full_path)
      return take(static_cast<int>(i));
  }
  auto free_entry = [] {
    for (size_t i = 0; i < gArchiveCache.size(); ++i) {
      if (!gArchiveCache[i].archive) return static_cast<int>(i);
    }
    return -1;
  };
  int index = free_entry();
  if (index < 0) {
    PurgeLocked();
    index = free_entry();
  }
  if (index < 0) return -1;
  auto archive = std::make_unique<FolderArchive>();
  // Not cached on failure: a missing archive is looked for again at every open.
  if (OpenFolderArchive(*archive, disk_path, gKeyString) != 0) return -1;
  gArchiveCache[index] = CachedArchive{1, std::move(archive), full_path};
  return index;
}

void ReleaseFolderArchive(int index) {
  --gArchiveCache[index].references;
}

// The archive of the shortest folder prefix below the install folder whose archive file opens,
// with the rest of the path; none when the path is not archived.
std::optional<ResolvedPath> ResolveArchivePath(std::string_view path) {
  std::string full = MakeArchiveFullPath(path);
  if (gLastHit.index >= 0 && full.size() > gLastHit.folder.size() &&
      full.starts_with(gLastHit.folder) && full[gLastHit.folder.size()] == '/') {
    int index = AcquireFolderArchive(gLastHit.archive_path, gLastHit.disk_path, gLastHit.index);
    if (index < 0) return std::nullopt;
    return ResolvedPath{index, full.substr(gLastHit.folder.size() + 1)};
  }
  // Folders above the install folder are never probed.
  if (gInstallHostFolder.empty() || !full.starts_with(gInstallFullPath + "/")) return std::nullopt;
  std::string disk_folder = gInstallHostFolder;
  for (size_t start = gInstallFullPath.size() + 1;;) {
    size_t end = full.find('/', start);
    if (end == std::string::npos) return std::nullopt;
    std::string component = full.substr(start, end - start);
    std::string archive_name = component + "." + gExtension;
    if (auto disk_path = FindNameIgnoringCase(disk_folder, archive_name, false)) {
      std::string archive_path = full.substr(0, end) + "." + ToUpperAscii(gExtension);
      int index = AcquireFolderArchive(archive_path, *disk_path, -1);
      if (index >= 0) {
        gLastHit = LastHit{full.substr(0, end), archive_path, *disk_path, index};
        return ResolvedPath{index, full.substr(end + 1)};
      }
    }
    // Without the folder on disk no longer prefix can have an archive file either.
    auto next_folder = FindNameIgnoringCase(disk_folder, component, true);
    if (!next_folder) return std::nullopt;
    disk_folder = *next_folder;
    start = end + 1;
  }
}

// The member path in the archive's code page; none when it has no form there.
std::optional<std::string> MemberPathFor(const FolderArchive& archive, const std::string& path) {
  if (archive.code_page == kDefaultArchiveCodePage) return path;
  const char* charset = ArchiveCodePageCharset(archive.code_page);
  if (!charset) return std::nullopt;
  return ConvertText(path, "CP932", charset);
}

bool OpenRecord(OpenFileRecord& record, const char* path) {
  auto resolved = ResolveArchivePath(path);
  if (!resolved) {
    record.plain_handle = PlainFileOpTable().open(path);
    return record.plain_handle != 0;
  }
  // The archive holds the folder: its plain files are not tried.
  record.member = true;
  record.archive_index = resolved->index;
  const FolderArchive& archive = *gArchiveCache[resolved->index].archive;
  auto member_path = MemberPathFor(archive, resolved->member_path);
  if (member_path && OpenMemberStream(record.stream, archive, *member_path) == 0) return true;
  ReleaseFolderArchive(resolved->index);
  return false;
}

OpenFileRecord* Record(uint32_t handle) {
  if ((handle & kHandleTag) != kHandleTag) return nullptr;
  uint32_t serial = handle & kHandleSerialMask;
  OpenFileRecord* record = gOpenFiles[serial & kRecordIndexMask].get();
  return record && record->serial == serial ? record : nullptr;
}

// The next serial whose record is free; there is one, since not every record is in use.
uint32_t TakeSerial() {
  uint32_t serial = gNextSerial;
  while (gOpenFiles[serial & kRecordIndexMask]) serial = (serial + 1) & kHandleSerialMask;
  gNextSerial = (serial + 1) & kHandleSerialMask;
  return serial;
}

const FileOpTable kArchiveTable = {ArchiveFileOpen,      ArchiveFileClose,     ArchiveFileTell,
                                   ArchiveFileSeek,      ArchiveFileRead,      ArchiveFileEof,
                                   ArchiveFileIdleCheck, ArchiveFileChangeDir, ArchiveFileGetDir};

}  // namespace

void SetDXArchiveExtension(std::string_view extension) {
  std::lock_guard lock(gLock);
  bool usable = !extension.empty() && extension.size() <= kMaxExtensionLength;
  gExtension = usable ? extension : kDefaultExtension;
  gLastHit = LastHit{};  // it named an archive file of the old extension
}

void SetDXArchiveKeyString(std::string_view key_string) {
  std::lock_guard lock(gLock);
  gKeyString = key_string;
  PurgeLocked();  // unused archives opened with the old key
}

void StartArchiveFileLayer() {
  {
    std::lock_guard lock(gLock);
    StartLocked();
  }
  SetFileOpTable(&kArchiveTable);
}

void EndArchiveFileLayer() {
  std::lock_guard lock(gLock);
  PurgeLocked();
  gLastHit = LastHit{};
  gStarted = false;
}

void PurgeFolderArchives() {
  std::lock_guard lock(gLock);
  PurgeLocked();
}

const FileOpTable& ArchiveFileOpTable() {
  return kArchiveTable;
}

uint32_t ArchiveFileOpen(const char* path) {
  std::lock_guard lock(gLock);
  if (!gStarted) StartLocked();
  if (gOpenCount == gOpenFiles.size()) return 0;
  auto record = std::make_unique<OpenFileRecord>();
  if (!OpenRecord(*record, path)) return 0;
  record->serial = TakeSerial();
  uint32_t handle = record->serial | kHandleTag;
  gOpenFiles[record->serial & kRecordIndexMask] = std::move(record);
  ++gOpenCount;
  return handle;
}

int ArchiveFileClose(uint32_t handle) {
  std::lock_guard lock(gLock);
  OpenFileRecord* record = Record(handle);
  if (!record) return -1;
  if (record->member) {
    CloseMemberStream(record->stream);
    ReleaseFolderArchive(record->archive_index);
  } else {
    PlainFileOpTable().close(record->plain_handle);
  }
  gOpenFiles[handle & kRecordIndexMask].reset();
  --gOpenCount;
  return 0;
}

int64_t ArchiveFileTell(uint32_t handle) {
  OpenFileRecord* record = Record(handle);
  if (!record) return -1;
  return record->member ? TellMemberStream(record->stream)
                        : PlainFileOpTable().tell(record->plain_handle);
}

int ArchiveFileSeek(uint32_t handle, int64_t offset, int origin) {
  OpenFileRecord* record = Record(handle);
  if (!record) return -1;
  return record->member ? SeekMemberStream(record->stream, offset, origin)
                        : PlainFileOpTable().seek(record->plain_handle, offset, origin);
}

size_t ArchiveFileRead(void* buffer, size_t size, size_t count, uint32_t handle) {
  OpenFileRecord* record = Record(handle);
  if (!record || size == 0) return 0;
  if (!record->member) return PlainFileOpTable().read(buffer, size, count, record->plain_handle);
  size_t whole = count > SIZE_MAX / size ? SIZE_MAX / size : count;
  return ReadMemberStream(record->stream, buffer, whole * size) / size;
}

int ArchiveFileEof(uint32_t handle) {
  OpenFileRecord* record = Record(handle);
  if (!record) return -1;
  return record->member ? EofMemberStream(record->stream)
                        : PlainFileOpTable().eof(record->plain_handle);
}

int ArchiveFileIdleCheck(uint32_t handle) {
  OpenFileRecord* record = Record(handle);
  if (!record) return -1;
  return record->member ? 1 : PlainFileOpTable().idle_check(record->plain_handle);
}

int ArchiveFileChangeDir(const char* path) {
  return PlainFileOpTable().change_dir(path);
}

int ArchiveFileGetDir(std::string* path) {
  return PlainFileOpTable().get_dir(path);
}
