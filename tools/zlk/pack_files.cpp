/*
 * Helpers shared by the pack commands. ReadPackInputs reads each path's whole contents and names
 * the entry through PackEntryName. EntryNamesAreUnique checks those names case-insensitively
 * before an archive is built. WritePackOutput runs the caller's builder and writes its bytes. Each
 * step reports its own failure on stderr with the path, so callers only return an exit code.
 */
#include "pack_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "common/sjis.h"

std::optional<std::string> PackEntryName(const char* path) {
  // stem() drops the folders and the last extension, so "dir/a.b.s" gives "a.b"; an empty result
  // is refused like a failed conversion.
  std::optional<std::string> name = Utf8ToSjis(std::filesystem::path(path).stem().string());
  if (!name || name->empty()) {
    std::fprintf(stderr, "zlk: %s: the name has no Shift-JIS form\n", path);
    return std::nullopt;
  }
  return name;
}

std::optional<std::vector<TableArchiveEntry>> ReadPackInputs(std::span<char* const> paths) {
  std::vector<TableArchiveEntry> entries;
  for (const char* path : paths) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "zlk: %s: cannot read\n", path);
      return std::nullopt;
    }
    std::optional<std::string> name = PackEntryName(path);
    if (!name) return std::nullopt;
    // Entries keep the order of paths, so EntryNamesAreUnique can name the files by index.
    entries.push_back({*name, std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {})});
  }
  return entries;
}

bool EntryNamesAreUnique(const std::vector<TableArchiveEntry>& entries,
                         std::span<char* const> paths) {
  std::map<std::string, size_t> first;
  for (size_t i = 0; i < entries.size(); ++i) {
    // Names are compared upper-cased, so "bg" and "BG" collide; the map keeps the first index so
    // both files can be named.
    auto [at, added] = first.emplace(ToUpperAscii(entries[i].name), i);
    if (!added) {
      std::fprintf(stderr, "zlk: %s and %s: both are entry %s\n", paths[at->second], paths[i],
                   SjisToUtf8(at->first).value_or(at->first).c_str());
      return false;
    }
  }
  return true;
}

int WritePackOutput(const char* path, const std::function<std::vector<uint8_t>()>& build) {
  std::vector<uint8_t> bytes;
  try {
    // Only length_error from the builder is turned into a report here; other exceptions pass to
    // the caller.
    bytes = build();
  } catch (const std::length_error& error) {
    std::fprintf(stderr, "zlk: %s: %s\n", path, error.what());
    return 1;
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Checked after the write, so a failed open and a failed write both give 1.
  if (!out) {
    std::fprintf(stderr, "zlk: %s: cannot write\n", path);
    return 1;
  }
  return 0;
}
