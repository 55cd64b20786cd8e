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

// Everything in it is guarded by its lock, except that reads, seeks and tells look a record up
// without it: a handle is used by one thread at a time, and its record does not move.
struct LayerState {
  std::mutex lock;
  bool started = false;
  // The install folder as paths name it (engine text), and as the disk names it: a host path
  // with no Shift-JIS form does not come back from its engine form.
  std::string install_full_path;
  std::string install_host_folder;
  std::string extension{kDefaultExtension};
  std::string key_string;
  std::array<CachedArchive, kMaxCachedFolderArchives> archive_cache;
  LastHit last_hit;
  std::array<std::unique_ptr<OpenFileRecord>, kMaxOpenArchiveFiles> open_files;
  size_t open_count = 0;
  uint32_t next_serial = 0;
};

// Never destroyed: a file may be closed while the program's statics go away (a graph's movie).
LayerState& Layer() {
  static LayerState& layer = *new LayerState;
  return layer;
}

void PurgeLocked() {
  for (CachedArchive& cached : Layer().archive_cache) {
    if (cached.archive && cached.references < 1) cached = CachedArchive{};
  }
}

void StartLocked() {
  LayerState& layer = Layer();
  // Without a known install folder no path is archived.
  std::string install;
  std::error_code error;
  layer.install_host_folder = std::filesystem::current_path(error).string();
  if (error || PlainFileOpTable().get_dir(&install) != 0) layer.install_host_folder.clear();
  layer.install_full_path = MakeArchiveFullPath(install);
  layer.last_hit = LastHit{};
  PurgeLocked();
  layer.started = true;
}

int AcquireFolderArchive(const std::string& full_path, const std::string& disk_path, int hint) {
  auto& cache = Layer().archive_cache;
  auto take = [&cache](int index) {
    ++cache[index].references;
    return index;
  };
  if (hint >= 0 && cache[hint].archive && cache[hint].full_path == full_path) return take(hint);
  for (size_t i = 0; i < cache.size(); ++i) {
    if (cache[i].archive && cache[i].full_path == full_path) return take(static_cast<int>(i));
  }
  auto free_entry = [&cache] {
    for (size_t i = 0; i < cache.size(); ++i) {
      if (!cache[i].archive) return static_cast<int>(i);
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
  if (OpenFolderArchive(*archive, disk_path, Layer().key_string) != 0) return -1;
  cache[index] = CachedArchive{1, std::move(archive), full_path};
  return index;
}

void ReleaseFolderArchive(int index) {
  --Layer().archive_cache[index].references;
}

// The archive of the shortest folder prefix below the install folder whose archive file opens,
// with the rest of the path; none when the path is not archived.
std::optional<ResolvedPath> ResolveArchivePath(std::string_view path) {
  LayerState& layer = Layer();
  const LastHit& hit = layer.last_hit;
  std::string full = MakeArchiveFullPath(path);
  if (hit.index >= 0 && full.size() > hit.folder.size() && full.starts_with(hit.folder) &&
      full[hit.folder.size()] == '/') {
    int index = AcquireFolderArchive(hit.archive_path, hit.disk_path, hit.index);
    if (index < 0) return std::nullopt;
    return ResolvedPath{index, full.substr(hit.folder.size() + 1)};
  }
  // Folders above the install folder are never probed.
  if (layer.install_host_folder.empty() || !full.starts_with(layer.install_full_path + "/"))
    return std::nullopt;
  std::string disk_folder = layer.install_host_folder;
  for (size_t start = layer.install_full_path.size() + 1;;) {
    size_t end = full.find('/', start);
    if (end == std::string::npos) return std::nullopt;
    std::string component = full.substr(start, end - start);
    std::string archive_name = component + "." + layer.extension;
    if (auto disk_path = FindNameIgnoringCase(disk_folder, archive_name, false)) {
      std::string archive_path = full.substr(0, end) + "." + ToUpperAscii(layer.extension);
      int index = AcquireFolderArchive(archive_path, *disk_path, -1);
      if (index >= 0) {
        layer.last_hit = LastHit{full.substr(0, end), archive_path, *disk_path, index};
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
  const FolderArchive& archive = *Layer().archive_cache[resolved->index].archive;
  auto member_path = MemberPathFor(archive, resolved->member_path);
  if (member_path && OpenMemberStream(record.stream, archive, *member_path) == 0) return true;
  ReleaseFolderArchive(resolved->index);
  return false;
}

OpenFileRecord* Record(uint32_t handle) {
  if ((handle & kHandleTag) != kHandleTag) return nullptr;
  uint32_t serial = handle & kHandleSerialMask;
  OpenFileRecord* record = Layer().open_files[serial & kRecordIndexMask].get();
  return record && record->serial == serial ? record : nullptr;
}

// The next serial whose record is free; there is one, since not every record is in use.
uint32_t TakeSerial() {
  LayerState& layer = Layer();
  uint32_t serial = layer.next_serial;
  while (layer.open_files[serial & kRecordIndexMask]) serial = (serial + 1) & kHandleSerialMask;
  layer.next_serial = (serial + 1) & kHandleSerialMask;
  return serial;
}

const FileOpTable kArchiveTable = {ArchiveFileOpen,      ArchiveFileClose,     ArchiveFileTell,
                                   ArchiveFileSeek,      ArchiveFileRead,      ArchiveFileEof,
                                   ArchiveFileIdleCheck, ArchiveFileChangeDir, ArchiveFileGetDir};

}  // namespace

void SetDXArchiveExtension(std::string_view extension) {
  LayerState& layer = Layer();
  std::lock_guard lock(layer.lock);
  bool usable = !extension.empty() && extension.size() <= kMaxExtensionLength;
  layer.extension = usable ? extension : kDefaultExtension;
  layer.last_hit = LastHit{};  // it named an archive file of the old extension
}

void SetDXArchiveKeyString(std::string_view key_string) {
  LayerState& layer = Layer();
  std::lock_guard lock(layer.lock);
  layer.key_string = key_string;
  PurgeLocked();  // unused archives opened with the old key
}

void StartArchiveFileLayer() {
  {
    std::lock_guard lock(Layer().lock);
    StartLocked();
  }
  SetFileOpTable(&kArchiveTable);
}

void EndArchiveFileLayer() {
  LayerState& layer = Layer();
  std::lock_guard lock(layer.lock);
  PurgeLocked();
  layer.last_hit = LastHit{};
  layer.started = false;
}

void PurgeFolderArchives() {
  std::lock_guard lock(Layer().lock);
  PurgeLocked();
}

const FileOpTable& ArchiveFileOpTable() {
  return kArchiveTable;
}

uint32_t ArchiveFileOpen(const char* path) {
  LayerState& layer = Layer();
  std::lock_guard lock(layer.lock);
  if (!layer.started) StartLocked();
  if (layer.open_count == layer.open_files.size()) return 0;
  auto record = std::make_unique<OpenFileRecord>();
  if (!OpenRecord(*record, path)) return 0;
  record->serial = TakeSerial();
  uint32_t handle = record->serial | kHandleTag;
  layer.open_files[record->serial & kRecordIndexMask] = std::move(record);
  ++layer.open_count;
  return handle;
}

int ArchiveFileClose(uint32_t handle) {
  LayerState& layer = Layer();
  std::lock_guard lock(layer.lock);
  OpenFileRecord* record = Record(handle);
  if (!record) return -1;
  if (record->member) {
    CloseMemberStream(record->stream);
    ReleaseFolderArchive(record->archive_index);
  } else {
    PlainFileOpTable().close(record->plain_handle);
  }
  layer.open_files[handle & kRecordIndexMask].reset();
  --layer.open_count;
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
