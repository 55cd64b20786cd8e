// zlk pack-pictures OUT.zlk PICTURE...: PNG (or JPEG, BMP) pictures into a graphic archive, each
// in the archive image codec with the stages that make it smallest. Pictures are encoded on every
// core at once; the archive keeps the order of the command line.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "core/archive/archive_image_encoder.h"
#include "core/pictures/picture_loaders.h"
#include "pack_files.h"
#include "platform/soft_image.h"
#include "zlk_command.h"

namespace {

struct Picture {
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
};

// The soft images are one table for the whole process, so pictures are read one at a time.
std::optional<Picture> ReadPicture(const char* path) {
  static std::mutex reading;
  std::lock_guard<std::mutex> lock(reading);
  int image = LoadPngSoftImage(path);
  if (image == -1) {
    std::fprintf(stderr, "zlk: %s: not a picture that can be read\n", path);
    return std::nullopt;
  }
  Picture picture;
  GetSoftImageSize(image, &picture.width, &picture.height);
  const auto* bytes = static_cast<const uint8_t*>(GetImageAddressSoftImage(image));
  picture.pixels.assign(bytes, bytes + size_t(picture.width) * size_t(picture.height) * 4);
  DeleteSoftImage(image);
  return picture;
}

// Each picture's encoding, in the order given; nullopt when one cannot be read.
std::optional<std::vector<std::vector<uint8_t>>> EncodePictures(std::span<char* const> paths) {
  std::vector<std::vector<uint8_t>> encoded(paths.size());
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  auto work = [&] {
    for (size_t i = next++; i < paths.size() && !failed; i = next++) {
      std::optional<Picture> picture = ReadPicture(paths[i]);
      if (!picture) {
        failed = true;
        return;
      }
      encoded[i] = EncodeSmallestArchiveImage(picture->pixels, uint16_t(picture->width),
                                              uint16_t(picture->height));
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
