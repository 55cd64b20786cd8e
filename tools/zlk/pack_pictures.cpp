// zlk pack-pictures OUT.zlk PICTURE...: PNG (or JPEG, BMP) pictures into a graphic archive, each
// in the archive image codec with the stages that make it smallest.
#include <cstdio>

#include "core/archive/archive_image_encoder.h"
#include "core/pictures/picture_loaders.h"
#include "pack_files.h"
#include "platform/soft_image.h"
#include "zlk_command.h"

namespace {

std::vector<uint8_t> SmallestEncoding(std::span<const uint8_t> pixels, int width, int height) {
  std::vector<uint8_t> best;
  for (ArchiveImageStages stages :
       {ArchiveImageStages{false, false}, {true, false}, {false, true}, {true, true}}) {
    auto encoded = EncodeArchiveImage(pixels, uint16_t(width), uint16_t(height), stages);
    if (best.empty() || encoded.size() < best.size()) best = std::move(encoded);
  }
  return best;
}

std::optional<TableArchiveEntry> PackPicture(const char* path) {
  std::optional<std::string> name = PackEntryName(path);
  if (!name) return std::nullopt;
  int image = LoadPngSoftImage(path);
  if (image == -1) {
    std::fprintf(stderr, "zlk: %s: not a picture that can be read\n", path);
    return std::nullopt;
  }
  int width = 0;
  int height = 0;
  GetSoftImageSize(image, &width, &height);
  std::span<const uint8_t> pixels(static_cast<const uint8_t*>(GetImageAddressSoftImage(image)),
                                  size_t(width) * size_t(height) * 4);
  TableArchiveEntry entry{*name, SmallestEncoding(pixels, width, height)};
  DeleteSoftImage(image);
  return entry;
}

int PackPictures(std::span<char* const> args) {
  if (args.size() < 2) {
    std::fputs("usage: zlk pack-pictures OUT.zlk PICTURE...\n", stderr);
    return 2;
  }
  std::vector<TableArchiveEntry> entries;
  for (const char* path : args.subspan(1)) {
    std::optional<TableArchiveEntry> entry = PackPicture(path);
    if (!entry) return 1;
    entries.push_back(std::move(*entry));
  }
  if (!EntryNamesAreUnique(entries, args.subspan(1))) return 1;
  return WritePackOutput(args[0], [&] { return WriteGraphicArchive(entries); });
}

const ZlkCommand kPackPictures(
    "pack-pictures", "pack-pictures OUT.zlk PICTURE...",
    "Packs PNG (or JPEG, BMP) pictures into a graphic archive such as zt_gra.zlk in the\n"
    "engine's own picture format; each is named by its file name without extension,\n"
    "upper-cased (bg_room.png is BG_ROOM; scripts may write it in any case).\n",
    PackPictures);

}  // namespace
