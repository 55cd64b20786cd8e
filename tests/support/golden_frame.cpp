/*
 * Compares a rendered frame with a reviewed PNG in the source tree, or rewrites that PNG instead
 * when the update variable is exactly "1". CompareWithGolden reads the file, decodes it, checks
 * its size, then walks the pixels row by row and stops at the first one whose channels differ by
 * more than the tolerance. Every failing path goes through Mismatch, which also saves the frame so
 * it can be viewed. Only the low 24 bits of each pixel are compared, so alpha is never checked.
 */
#include "golden_frame.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/image_file.h"
#include "platform/png_writer.h"

namespace {

bool UpdatingGoldens() {
  // Any other value, such as "true" or "0", reads as off.
  const char* flag = std::getenv("ZOLT_UPDATE_GOLDENS");
  return flag != nullptr && std::string(flag) == "1";
}

std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // An empty file gives an empty vector, not nullopt; only a file that cannot be opened counts as
  // "no golden".
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The colour (0xRRGGBB) of pixel (x, y) of a frame.
uint32_t FramePixel(const PixelView& frame, int x, int y) {
  // Frame pixels are 4 bytes each in B, G, R order with rows pitch bytes apart; for example x 2, y
  // 1 with pitch 1280 starts at byte 1288.
  const uint8_t* p = frame.pixels + static_cast<size_t>(y) * frame.pitch + 4 * x;
  return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

uint32_t GoldenPixel(const DecodedImage& golden, int x, int y) {
  // The decoded golden is packed at width words per row; the mask drops alpha so the value lines
  // up with FramePixel.
  return golden.pixels[static_cast<size_t>(y) * golden.width + x] & 0xFFFFFFu;
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
  // Channels are checked one at a time, not summed: at tolerance 2, 0x102030 against 0x122030
  // passes (red differs by 2) but against 0x132030 fails.
  for (int shift = 0; shift < 24; shift += 8) {
    int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(difference) > tolerance) return false;
  }
  return true;
}

std::string Hex(uint32_t colour) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", colour);
  return text;
}

std::string Mismatch(const std::filesystem::path& path, const PixelView& frame,
                     const std::string& why) {
  // The frame is saved under the golden's file name in golden-actual, relative to the current
  // working folder.
  std::filesystem::path actual = std::filesystem::path("golden-actual") / path.filename();
  std::filesystem::create_directories(actual.parent_path());
  WritePng(actual.string(), frame);
  return path.string() + ": " + why + "; the frame is in " +
         std::filesystem::absolute(actual).string();
}

}  // namespace

std::filesystem::path GoldenPath(const std::string& name) {
  return std::filesystem::path(ZOLT_SOURCE_DIR) / "tests" / "golden" / (name + ".png");
}

std::string CompareWithGolden(const std::filesystem::path& path, const PixelView& frame,
                              int tolerance) {
  if (UpdatingGoldens()) {
    std::filesystem::create_directories(path.parent_path());
    // In update mode the frame is taken as correct and no comparison is made.
    if (!WritePng(path.string(), frame)) return path.string() + ": cannot be written";
    return "";
  }
  std::optional<std::vector<uint8_t>> bytes = ReadBytes(path);
  if (!bytes) return Mismatch(path, frame, "no golden");
  std::optional<DecodedImage> golden = DecodePng(*bytes);
  if (!golden) return Mismatch(path, frame, "unreadable golden");
  // The size is checked before the walk so GoldenPixel only reads inside the decoded pixels.
  if (golden->width != frame.width || golden->height != frame.height) {
    return Mismatch(path, frame,
                    "golden is " + std::to_string(golden->width) + " x " +
                        std::to_string(golden->height) + ", frame " + std::to_string(frame.width) +
                        " x " + std::to_string(frame.height));
  }
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      uint32_t want = GoldenPixel(*golden, x, y), got = FramePixel(frame, x, y);
      if (!Near(got, want, tolerance)) {
        return Mismatch(path, frame,
                        "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                            Hex(got) + ", golden " + Hex(want) + " (tolerance " +
                            std::to_string(tolerance) + ")");
      }
    }
  }
  return "";
}
