// zlk list FILE / zlk extract FILE [OUTDIR]: any archive kind registered in zlk_archive.h;
// extracted pictures of the engine's own format are written as PNG too.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/archive/archive_image.h"
#include "platform/back_buffer.h"
#include "platform/png_writer.h"
#include "zlk_archive.h"
#include "zlk_command.h"

namespace {

// Damaged entries are reported by the readers; the tool shows them and counts them.
size_t gDamageReports = 0;

// Installs a hook that counts and prints each script error, which is how the readers report
// damage. DamageStatus reads the count once the command is done.
void ReportToStderr() {
  SetScriptErrorHook([](int, std::string_view text) {
    ++gDamageReports;
    std::fprintf(stderr, "zlk: %.*s\n", static_cast<int>(text.size()), text.data());
  });
}

// Names are stored as SJIS. A name that fails to convert to UTF-8 is shown as stored.
std::string HostName(const std::string& engine_name) {
  return SjisToUtf8(engine_name).value_or(engine_name);
}

// The member's place below the output folder, or nullopt when its name would leave it
// (absolute, a drive letter, a ".." component) or names no file.
std::optional<std::filesystem::path> SafeRelativePath(const std::string& engine_name) {
  // Backslashes become slashes before any check, so a\..\b is split and refused just like a/../b.
  // A leading slash or any colon refuses the name at once.
  std::string name = HostName(BackslashesToSlashes(engine_name));
  if (name.empty() || name.front() == '/' || name.find(':') != std::string::npos) {
    return std::nullopt;
  }
  std::filesystem::path relative;
  size_t start = 0;
  // The test uses <= so the part after the last slash is taken too. For a/./b the parts are a, .
  // and b; "." and empty parts (from //) are dropped, which gives a/b.
  while (start <= name.size()) {
    size_t end = std::min(name.find('/', start), name.size());
    std::string component = name.substr(start, end - start);
    if (component == "..") return std::nullopt;
    if (!component.empty() && component != ".") relative /= component;
    start = end + 1;
  }
  // A name that leaves nothing, such as "./", or that ends in a slash names no file and is
  // refused.
  if (relative.empty() || name.back() == '/') return std::nullopt;
  return relative;
}

// A missing file is reported before the hook is installed. A file that no kind opens yields
// nullptr after its own message.
std::unique_ptr<ZlkArchive> Open(const char* path) {
  if (!InputFound(path)) return nullptr;
  ReportToStderr();
  auto archive = OpenZlkArchive(path);
  if (!archive) std::fprintf(stderr, "zlk: %s: not an archive zlk can read\n", path);
  return archive;
}

// 1, said on stderr, when the archive is damaged (truncated, entries outside the file): what
// could be read was still listed or extracted.
int DamageStatus(const char* path) {
  if (gDamageReports == 0) return 0;
  std::fprintf(stderr, "zlk: %s: damaged archive; only the members above could be read\n", path);
  return 1;
}

int List(std::span<char* const> args) {
  if (args.size() != 1) {
    std::fputs("usage: zlk list FILE\n", stderr);
    return 2;
  }
  auto archive = Open(args[0]);
  if (!archive) return 1;
  // Prints a header line, then each member's size right-aligned in ten columns, followed by its
  // UTF-8 name.
  std::printf("# %s, %zu members\n", archive->Description().c_str(), archive->Members().size());
  for (const ZlkArchiveMember& member : archive->Members()) {
    std::printf("%10llu  %s\n", static_cast<unsigned long long>(member.size),
                HostName(member.name).c_str());
  }
  // Listing exits with 0 only when no damage was reported while reading.
  return DamageStatus(args[0]);
}

// A member in the engine's picture format also as PNG beside it, for an author to open.
bool WritePngCopy(const std::vector<uint8_t>& member, const std::filesystem::path& target) {
  // Needs a whole header that ArchiveImageHeaderProblem accepts. The pixels are decoded at four
  // bytes each, with rows of width * 4 bytes, and written with ".png" added to the member's path,
  // so pic becomes pic.png.
  if (member.size() < kArchiveImageHeaderSize) return false;
  ArchiveImageHeader header = ParseArchiveImageHeader(
      std::span<const uint8_t, kArchiveImageHeaderSize>(member.data(), kArchiveImageHeaderSize));
  if (!ArchiveImageHeaderProblem(header).empty()) return false;
  std::vector<uint8_t> pixels(header.PixelBytes());
  std::span<const uint8_t> stream(member.data() + kArchiveImageHeaderSize,
                                  member.size() - kArchiveImageHeaderSize);
  if (!DecodeArchiveImagePixels(header, stream, pixels)) return false;
  PixelView view{pixels.data(), header.width, header.height, header.width * 4};
  return WritePng(target.string() + ".png", view, true);
}

int Extract(std::span<char* const> args) {
  if (args.empty() || args.size() > 2) {
    std::fputs("usage: zlk extract FILE [OUTDIR]\n", stderr);
    return 2;
  }
  auto archive = Open(args[0]);
  if (!archive) return 1;
  // OUTDIR defaults to the current folder.
  std::filesystem::path out_dir = args.size() == 2 ? args[1] : ".";
  int status = 0;
  std::vector<uint8_t> data;
  // Holds the targets already claimed in this run. A later member with the same target is skipped,
  // keeping the first, and the exit status is left as it is.
  std::set<std::filesystem::path> written;
  const auto& members = archive->Members();
  for (size_t i = 0; i < members.size(); ++i) {
    std::string shown = HostName(members[i].name);
    // A refused name sets the exit status to 1, but extraction goes on with the next member.
    std::optional<std::filesystem::path> relative = SafeRelativePath(members[i].name);
    if (!relative) {
      std::fprintf(stderr, "zlk: %s: refused: the name leaves the output folder\n", shown.c_str());
      status = 1;
      continue;
    }
    std::filesystem::path target = out_dir / *relative;
    if (!written.insert(target).second) {
      std::fprintf(stderr, "zlk: %s: duplicate name, the first is kept\n", shown.c_str());
      continue;
    }
    // data is reused from one member to the next, and Read fills it for member i.
    if (!archive->Read(i, data)) {
      std::fprintf(stderr, "zlk: %s: cannot read the member\n", shown.c_str());
      status = 1;
      continue;
    }
    std::error_code error;
    // A failure to create folders is ignored here. Opening the file then fails and is reported as
    // "cannot write".
    std::filesystem::create_directories(target.parent_path(), error);
    std::ofstream out(target, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    if (!out) {
      std::fprintf(stderr, "zlk: %s: cannot write\n", target.c_str());
      status = 1;
    } else if (archive->HoldsArchiveImages() && !WritePngCopy(data, target)) {
      std::fprintf(stderr, "zlk: %s: no PNG: not a picture that can be decoded\n", shown.c_str());
      status = 1;
    }
  }
  // Any damage reported while reading forces exit status 1, whatever the per-member status was.
  return DamageStatus(args[0]) != 0 ? 1 : status;
}

// Registers list and extract in main's command table when these objects are constructed.
const ZlkCommand kList(
    "list", "list FILE",
    "Lists the members of a table archive (scripts, pictures, music) or a folder archive\n"
    "(voices, effects, PNG pictures) with their sizes.\n",
    List);
const ZlkCommand kExtract(
    "extract", "extract FILE [OUTDIR]",
    "Writes every member into OUTDIR (default: the current folder) as the engine reads it;\n"
    "a picture in the engine's own format is also written beside it as NAME.png. Names that\n"
    "would leave OUTDIR are refused.\n",
    Extract);

}  // namespace
