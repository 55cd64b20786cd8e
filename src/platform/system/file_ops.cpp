/*
 * Provides the file-operation table that loaders read through; SetFileOpTable installs another
 * table, and null restores the plain one. The plain table wraps stdio files kept in a locked
 * vector of slots. Each handle is its slot index with kHandleTag's bits set, so a valid handle is
 * never 0, the value open returns on failure. Closed slots are nulled and reused by later opens.
 */
#include "platform/file_ops.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <mutex>

#include "platform/title_paths.h"

namespace {

// Plain files live in a small table so that handles are plain integers like the archive layer's.
constexpr uint32_t kHandleTag = 0xF0000000u;

struct PlainFiles {
  std::mutex lock;
  std::vector<std::FILE*> files;
};

// Never destroyed: a file may be closed while the program's statics go away (a graph's movie).
PlainFiles& Plain() {
  static PlainFiles& plain = *new PlainFiles;
  return plain;
}

std::FILE* PlainFile(uint32_t handle) {
  PlainFiles& plain = Plain();
  std::lock_guard lock(plain.lock);
  uint32_t index = handle & ~kHandleTag;
  // A handle without the tag, an index past the vector or a closed slot all give null.
  if ((handle & kHandleTag) != kHandleTag || index >= plain.files.size()) return nullptr;
  return plain.files[index];
}

// Paths are engine paths: Shift-JIS, "\" separators, case-insensitive.
uint32_t PlainOpen(const char* path) {
  std::FILE* file = std::fopen(HostReadPath(path).c_str(), "rb");
  if (!file) return 0;
  PlainFiles& plain = Plain();
  std::lock_guard lock(plain.lock);
  for (size_t i = 0; i < plain.files.size(); ++i) {
    if (!plain.files[i]) {
      plain.files[i] = file;
      return static_cast<uint32_t>(i) | kHandleTag;
    }
  }
  plain.files.push_back(file);
  return static_cast<uint32_t>(plain.files.size() - 1) | kHandleTag;
}

int PlainClose(uint32_t handle) {
  std::FILE* file = PlainFile(handle);
  if (!file) return -1;
  std::fclose(file);
  PlainFiles& plain = Plain();
  std::lock_guard lock(plain.lock);
  // The slot is nulled only after fclose, and PlainOpen then reuses it.
  plain.files[handle & ~kHandleTag] = nullptr;
  return 0;
}

int64_t PlainTell(uint32_t handle) {
  std::FILE* file = PlainFile(handle);
  return file ? static_cast<int64_t>(ftello(file)) : -1;
}

int PlainSeek(uint32_t handle, int64_t offset, int origin) {
  std::FILE* file = PlainFile(handle);
  if (!file || origin < 0 || origin > 2) return -1;
  // Origins 0, 1 and 2 map to set, current and end.
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  return fseeko(file, static_cast<off_t>(offset), kWhence[origin]) == 0 ? 0 : -1;
}

size_t PlainRead(void* buffer, size_t size, size_t count, uint32_t handle) {
  std::FILE* file = PlainFile(handle);
  if (!file || size == 0) return 0;
  return std::fread(buffer, size, count, file);
}

int PlainEof(uint32_t handle) {
  std::FILE* file = PlainFile(handle);
  if (!file) return -1;
  // The end is found by reading one byte and pushing it back: -1 at the end, 0 otherwise.
  int c = std::fgetc(file);
  if (c == EOF) return -1;
  std::ungetc(c, file);
  return 0;
}

int PlainIdleCheck(uint32_t) {
  // Always reports ready, since a plain read finishes before it returns.
  return 1;
}

int PlainChangeDir(const char* path) {
  return chdir(HostPath(path).c_str()) == 0 ? 0 : -1;
}

int PlainGetDir(std::string* path) {
  char buffer[PATH_MAX];
  if (!getcwd(buffer, sizeof buffer)) return -1;
  *path = EnginePathFromHost(buffer);
  return 0;
}

const FileOpTable kPlainTable = {PlainOpen, PlainClose,     PlainTell,      PlainSeek,  PlainRead,
                                 PlainEof,  PlainIdleCheck, PlainChangeDir, PlainGetDir};

const FileOpTable* gCurrentTable = &kPlainTable;

}  // namespace

void SetFileOpTable(const FileOpTable* table) {
  gCurrentTable = table ? table : &kPlainTable;
}
const FileOpTable& GetFileOpTable() {
  return *gCurrentTable;
}
const FileOpTable& PlainFileOpTable() {
  return kPlainTable;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
  const FileOpTable& ops = GetFileOpTable();
  uint32_t handle = ops.open(path.c_str());
  if (handle == 0) return false;
  // out is left unchanged when the open fails.
  out.clear();
  uint8_t chunk[65536];
  size_t got;
  // Reads 64 KiB at a time until a read returns nothing.
  while ((got = ops.read(chunk, 1, sizeof chunk, handle)) > 0)
    out.insert(out.end(), chunk, chunk + got);
  ops.close(handle);
  return true;
}
