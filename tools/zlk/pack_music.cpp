// zlk pack-music OUT.zlk TRACK...: music streams into the music archive as M01, M02, ...
#include <cstdio>
#include <cstring>

#include "core/archive/bgm_archive.h"
#include "pack_files.h"
#include "zlk_command.h"

namespace {

int PackMusic(std::span<char* const> args) {
  if (args.size() < 2) {
    std::fputs("usage: zlk pack-music OUT.zlk TRACK...\n", stderr);
    return 2;
  }
  auto entries = ReadPackInputs(args.subspan(1));
  if (!entries) return 1;
  for (size_t i = 0; i < entries->size(); ++i) {
    TableArchiveEntry& entry = (*entries)[i];
    // Tracks are stored as they are; encoding a WAV file into a stream is not done here.
    if (entry.data.size() < 4 || std::memcmp(entry.data.data(), "WADY", 4) != 0) {
      std::fprintf(stderr, "zlk: %s: not a music stream (WADY)\n", args[1 + i]);
      return 1;
    }
    entry.name = BgmEntryName(static_cast<int>(i + 1));
  }
  return WritePackOutput(args[0], [&] { return WriteMusicArchive(*entries); });
}

const ZlkCommand kPackMusic("pack-music", "pack-music OUT.zlk TRACK...", PackMusic);

}  // namespace
