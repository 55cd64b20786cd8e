// zlk pack-pictures OUT.zlk PICTURE...: PNG (or JPEG, BMP) pictures into a graphic archive, each
// in the archive image codec with the stages that make it smallest. Pictures are encoded on every
// core at once; the archive keeps the order of the command line.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "core/archive/archive_image_encoder.h"
#include "pack_files.h"
#include "platform/file_ops.h"
#include "platform/image_file.h"
#include "zlk_command.h"

namespace {

// Files are read one at a time, as the file table is one for the whole process; decoding runs on
// every core.
std::optional<DecodedImage> ReadPicture(const char* path) {
  std::vector<uint8_t> bytes;
  bool read = false;
  {
    static std::mutex reading;
    std::lock_guard<std::mutex> lock(reading);
    read = ReadWholeFile(path, bytes);
  }
  std::optional<DecodedImage> picture;
  if (read) picture = DecodeImageFile(bytes);
  if (!picture) std::fprintf(stderr, "zlk: %s: not a picture that can be read\n", path);
  return picture;
}

// Each picture's encoding, in the order given; nullopt when one cannot be read.
std::optional<std::vector<std::vector<uint8_t>>> EncodePictures(std::span<char* const> paths) {
  std::vector<std::vector<uint8_t>> encoded(paths.size());
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  auto work = [&] {
    for (size_t i = next++; i < paths.size() && !failed; i = next++) {
      std::optional<DecodedImage> picture = ReadPicture(paths[i]);
      if (!picture) {
        failed = true;
        return;
      }
      // The 0xAARRGGBB words lie in memory as blue, green, red, alpha.
      std::span<const uint8_t> bgra(reinterpret_cast<const uint8_t*>(picture->pixels.data()),
                                    picture->pixels.size() * sizeof(uint32_t));
      encoded[i] =
          EncodeSmallestArchiveImage(bgra, uint16_t(picture->width), uint16_t(picture->height));
    }
  };
  size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, paths.size());
  std::vector<std::thread> threads;
  for (size_t k = 1; k < workers; ++k) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
  if (failed) return std::nullopt;
  return encoded;
}

int PackPictures(std::span<char* const> args) {
  if (args.size() < 2) {
    std::fputs("usage: zlk pack-pictures OUT.zlk PICTURE...\n", stderr);
    return 2;
  }
  std::span<char* const> paths = args.subspan(1);
  std::vector<TableArchiveEntry> entries;
  for (const char* path : paths) {
    std::optional<std::string> name = PackEntryName(path);
    if (!name) return 1;
    entries.push_back({*name, {}});
  }
  if (!EntryNamesAreUnique(entries, paths)) return 1;
  std::optional<std::vector<std::vector<uint8_t>>> encoded = EncodePictures(paths);
  if (!encoded) return 1;
  for (size_t i = 0; i < entries.size(); ++i) entries[i].data = std::move((*encoded)[i]);
  return WritePackOutput(args[0], [&] { return WriteGraphicArchive(entries); });
}

const ZlkCommand kPackPictures(
    "pack-pictures", "pack-pictures OUT.zlk PICTURE...",
    "Packs PNG (or JPEG, BMP) pictures into a graphic archive such as zt_gra.zlk in the\n"
    "engine's own picture format; each is named by its file name without extension,\n"
    "upper-cased (bg_room.png is BG_ROOM; scripts may write it in any case).\n",
    PackPictures);

}  // namespace
