/*
 * Implements `zlk pack-folder`. The folder is walked recursively in sorted order, and members that
 * the target archive would never find are refused up front by UnfoundMembers. Every directory and
 * regular file is then added to a FolderArchiveWriter under its Shift-JIS relative path. The
 * archive is written to OUT.zlk.part and renamed onto OUT.zlk only after Finish succeeds; on
 * failure PackFolder removes the part file. Links are packed only when they lead to a regular file
 * inside the folder.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "common/sjis.h"
#include "core/archive/folder_archive_writer.h"
#include "folder_member_formats.h"
#include "zlk_command.h"

namespace fs = std::filesystem;

namespace {

// The member path of a file below the packed folder: its names in Shift-JIS joined by "\".
std::optional<std::string> MemberPath(const fs::path& relative) {
  std::string path;
  for (const fs::path& part : relative) {
    auto name = Utf8ToSjis(part.string());
    if (!name) return std::nullopt;
    // Parts are joined with backslashes, so "sub/a.ogg" gives "sub\a.ogg"; one part without a
    // Shift-JIS form fails the whole path.
    path += (path.empty() ? "" : "\\") + *name;
  }
  return path;
}

bool ReadFile(const fs::path& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Reading to the end sets eofbit, so only badbit is taken as a read failure.
  return !in.bad();
}

// The folder's entries in a stable order, leaving out the archive being written.
std::vector<fs::directory_entry> FolderEntries(const fs::path& folder, const fs::path& out,
                                               const fs::path& part, std::error_code& error) {
  std::vector<fs::directory_entry> entries;
  // Canonical forms let the walk skip the archive and its part file when they lie inside the
  // folder being packed.
  fs::path out_path = fs::weakly_canonical(out, error);
  fs::path part_path = fs::weakly_canonical(part, error);
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    // An entry whose canonical form fails, such as a dangling link, is simply not matched against
    // the two outputs.
    std::error_code ignored;
    fs::path path = fs::weakly_canonical(it->path(), ignored);
    if (path != out_path && path != part_path) entries.push_back(*it);
  }
  // directory_entry compares by path, so the order is the same on every run and a folder sorts
  // before its contents.
  std::sort(entries.begin(), entries.end());
  return entries;
}

// A link is packed only when it names a file inside the folder: anything else would pack what
// lies outside it (or, for a linked folder, leave it empty).
bool LinkIsPackable(const fs::directory_entry& entry, const fs::path& folder) {
  std::error_code error;
  fs::path target = fs::canonical(entry.path(), error);
  if (error || !fs::is_regular_file(target, error)) return false;
  fs::path inside = fs::canonical(folder, error);
  // The comparison goes component by component: /a/b against /a/b/c.ogg runs to the end of /a/b,
  // while /a/bc/x is not inside /a/b.
  auto [mismatch, unused] =
      std::mismatch(inside.begin(), inside.end(), target.begin(), target.end());
  return !error && mismatch == inside.end();
}

// Writes the archive to `part_path`; `out_path` is only left out of the packed files.
bool Pack(const fs::path& folder, const fs::path& out_path, const fs::path& part_path) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    std::fprintf(stderr, "zlk: %s is not a folder\n", folder.c_str());
    return false;
  }
  auto entries = FolderEntries(folder, out_path, part_path, error);
  if (error) {
    std::fprintf(stderr, "zlk: cannot read %s: %s\n", folder.c_str(), error.message().c_str());
    return false;
  }
  // Every refusal is printed before anything is written, so one run lists all files to convert.
  const std::vector<std::string> unfound = UnfoundMembers(out_path, folder, entries);
  for (const std::string& line : unfound) std::fprintf(stderr, "zlk: %s\n", line.c_str());
  if (!unfound.empty()) return false;
  // trunc discards a part file left by an earlier failed run.
  std::ofstream out(part_path, std::ios::binary | std::ios::trunc);
  if (!out) {
    std::fprintf(stderr, "zlk: cannot write %s\n", part_path.c_str());
    return false;
  }
  FolderArchiveWriter writer(out);
  for (const fs::directory_entry& entry : entries) {
    fs::path relative = entry.path().lexically_relative(folder);
    auto member = MemberPath(relative);
    if (!member) {
      std::fprintf(stderr, "zlk: %s: the name has no Shift-JIS form\n", entry.path().c_str());
      return false;
    }
    // A link that passes is packed as the file it points to, because is_regular_file below follows
    // links.
    if (entry.is_symlink(error) && !LinkIsPackable(entry, folder)) {
      std::fprintf(stderr, "zlk: %s: a link to a folder or out of the folder is not packed\n",
                   entry.path().c_str());
      return false;
    }
    std::vector<uint8_t> bytes;
    bool added = true;
    // Entries that are neither folder nor regular file leave added true and are skipped without a
    // report.
    if (entry.is_directory(error)) {
      added = writer.AddDirectory(*member);
    } else if (entry.is_regular_file(error)) {
      if (!ReadFile(entry.path(), bytes)) {
        std::fprintf(stderr, "zlk: cannot read %s\n", entry.path().c_str());
        return false;
      }
      added = writer.AddMember(*member, bytes);
    }
    if (!added) {
      std::fprintf(stderr, "zlk: %s: %s\n", entry.path().c_str(), writer.Error().c_str());
      return false;
    }
  }
  if (!writer.Finish()) {
    std::fprintf(stderr, "zlk: %s: %s\n", out_path.c_str(), writer.Error().c_str());
    return false;
  }
  // Closing flushes the stream before the rename, so the archive is complete under its final name.
  out.close();
  fs::rename(part_path, out_path, error);
  if (error)
    std::fprintf(stderr, "zlk: cannot write %s: %s\n", out_path.c_str(), error.message().c_str());
  return !error;
}

// Exit codes: 2 for a wrong argument count, 1 for any failure while packing, 0 on success.
int PackFolder(std::span<char* const> args) {
  if (args.size() != 2) {
    std::fputs("usage: zlk pack-folder DIR OUT.zlk\n", stderr);
    return 2;
  }
  // Written beside the archive and renamed at the end, so a failure leaves an older one intact.
  fs::path part = std::string(args[1]) + ".part";
  if (Pack(args[0], args[1], part)) return 0;
  std::error_code ignored;
  // Removal errors are ignored, since the part file may never have been made.
  fs::remove(part, ignored);
  return 1;
}

// Built during static initialization, which registers the command with the dispatcher.
const ZlkCommand kPackFolder(
    "pack-folder", "pack-folder DIR OUT.zlk",
    "Packs the files of DIR into a folder archive; scripts name them without their extension.\n"
    "The engine finds only these, and a file it would never find is refused with a way to\n"
    "convert it:\n"
    "  zt_cv.zlk .. zt_cv10.zlk   voices: Ogg Vorbis, NAME.ogg (oggenc -q 4 NAME.wav)\n"
    "  zt_se.zlk .. zt_se3.zlk    sound effects: Ogg Vorbis, NAME.ogg; or MP3, NAME.mp3, named\n"
    "                             with its .mp3 by the scripts\n"
    "  zt_pg.zlk .. zt_pg10.zlk   pictures: PNG, NAME.png\n"
    "  zt_anim.zlk                movies of @BG_ANIM: MPEG, NAME.MPG\n"
    "  zt_jpg.zlk                 frames of @ANIM: JPEG, NAME1.JPG, NAME2.JPG, ...\n"
    "Archives of other names take any file.\n",
    PackFolder);

}  // namespace
