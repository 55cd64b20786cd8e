/*
 * Builds ARGB soft images from two sources: archive-codec pictures read by offset, and files
 * loaded through the soft-image library and copied into a new ARGB image. Every archive failure
 * goes through Refuse, which reports the archive name, offset and problem as a kind-1 error and
 * yields -1.
 */
#include "core/pictures/picture_loaders.h"

#include "common/script_error.h"
#include "core/archive/archive_image.h"
#include "platform/soft_image.h"

namespace {

int Refuse(const std::string& archive_name, uint64_t offset, const std::string& problem) {
  ReportScriptError(1, archive_name + ": picture at " + std::to_string(offset) + ": " + problem);
  return -1;
}

}  // namespace

int DecodeArchiveImage(ArchiveFile& archive, const std::string& archive_name, uint64_t offset) {
  std::vector<uint8_t> bytes;
  // The fixed-size header is read first; its stored size decides how many bytes the second read
  // takes into the same buffer.
  if (!archive.ReadAt(offset, kArchiveImageHeaderSize, bytes)) {
    return Refuse(archive_name, offset, "header cut short");
  }
  ArchiveImageHeader header = ParseArchiveImageHeader(
      std::span<const uint8_t, kArchiveImageHeaderSize>(bytes.data(), kArchiveImageHeaderSize));
  std::string problem = ArchiveImageHeaderProblem(header);
  // An empty problem string means the header passed its checks.
  if (!problem.empty()) return Refuse(archive_name, offset, problem);
  if (!archive.ReadAt(offset + kArchiveImageHeaderSize, size_t(header.stored_size), bytes)) {
    return Refuse(archive_name, offset, "stream cut short");
  }
  // The image is made only after both reads succeed, so the earlier failures have nothing to free.
  int image = MakeARGB8ColorSoftImage(header.width, header.height);
  if (image == -1) return Refuse(archive_name, offset, "no soft image of that size");
  std::span<uint8_t> pixels(static_cast<uint8_t*>(GetImageAddressSoftImage(image)),
                            size_t(header.PixelBytes()));
  if (!DecodeArchiveImagePixels(header, bytes, pixels)) {
    // On a decode failure the new image is freed, so the caller never receives a half-filled one.
    DeleteSoftImage(image);
    return Refuse(archive_name, offset, "damaged stream");
  }
  return image;
}

int LoadPngSoftImage(const std::string& path) {
  int loaded = LoadSoftImage(path);
  if (loaded == -1) return -1;
  int width = 0;
  int height = 0;
  GetSoftImageSize(loaded, &width, &height);
  int result = MakeARGB8ColorSoftImage(width, height);
  // The loaded image is always freed. If the ARGB copy cannot be made, the result is -1 and
  // nothing is copied.
  if (result != -1) BltSoftImage(0, 0, width, height, loaded, 0, 0, result);
  DeleteSoftImage(loaded);
  return result;
}
