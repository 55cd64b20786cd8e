// "_FONTSET.ZLK" lies in the install folder, where anything may have replaced it: start-up
// checks it and uses it in place only when its header, size and checksum all hold, and the glyphs
// drawn from it then stay inside the mapping, each checked against its hash in "_FONTSET.SUM".
// The cell is 1 x 1 here so that a whole atlas is a small input. Each input is stored with the
// hashes of the slots it holds, as it is and again with its checksum made to hold, so that the
// header and the size are what decides.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/sjis.h"
#include "core/config/registry_settings.h"
#include "core/startup/message_font_setup.h"
#include "memory_folder.h"
#include "platform/checksum.h"
#include "platform/soft_image.h"
#include "ui/font/font_atlas.h"
#include "ui/font/font_atlas_file.h"
#include "ui/font/text_drawing.h"

namespace {

// The codes of the first and last slots, and a few between.
constexpr uint16_t kCodes[] = {0x21, 0xDF, 0x82A0, 0x889F, 0xEAA4, 0xFCFC, 0xFDFE};

int Canvas() {
  static const int image = [] {
    std::filesystem::current_path(MemoryFolder().Path());
    gFontSettings.name = Sjis("ＭＳ ゴシック");
    gFontMetrics = {1, 1, 1, 2};
    return MakeARGB8ColorSoftImage(8, 8);
  }();
  return image;
}

void WriteFile(const char* name, const std::vector<uint8_t>& bytes) {
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The hashes of the atlas's whole slots that the bytes hold, as its writer keeps them.
std::vector<uint8_t> SlotHashes(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> hashes;
  const size_t slot_bytes = static_cast<size_t>(gFontMetrics.slot_bytes);
  for (size_t slot = 0; slot < kMessageAtlasSlots; ++slot) {
    const size_t at = kFontSetHeaderSize + slot * slot_bytes;
    if (at + slot_bytes > bytes.size()) break;
    const auto hash = static_cast<uint32_t>(FastHash(bytes.data() + at, slot_bytes));
    for (size_t b = 0; b < 4; ++b) hashes.push_back(static_cast<uint8_t>(hash >> (8 * b)));
  }
  return hashes;
}

void WriteStoredAtlas(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& hashes) {
  gFontAtlas.Free();  // its mapping must not see the file change under it
  WriteFile(kFontSetFileName, bytes);
  WriteFile(kFontSetHashesFileName, hashes);
}

void StartAsTheEngineDoes(int canvas) {
  const bool matches = FontSetFileMatches(kFontSetFileName);
  const bool used = matches && LoadFontAtlas(kFontSetFileName);
  if (used != !gFontAtlas.Empty()) __builtin_trap();
  if (!used) return;
  if (!gFontAtlas.IsStored() || gFontAtlas.CellWidth() != 1 || gFontAtlas.CellHeight() != 1)
    __builtin_trap();
  for (uint16_t code : kCodes) DrawCharToSoftImage(code, 0xFFFFFF, 0, canvas, 0);
  if (!gFontAtlas.IsStored()) __builtin_trap();  // every slot matches its hash
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int canvas = Canvas();
  std::vector<uint8_t> bytes(data, data + size);
  const std::vector<uint8_t> hashes = SlotHashes(bytes);
  WriteStoredAtlas(bytes, hashes);
  StartAsTheEngineDoes(canvas);

  if (bytes.size() < kFontSetHeaderSize) return 0;
  const auto sum = static_cast<uint32_t>(FastHash(hashes.data(), hashes.size()));
  for (size_t b = 0; b < 4; ++b)
    bytes[kFontSetChecksumOffset + b] = static_cast<uint8_t>(sum >> (8 * b));
  WriteStoredAtlas(bytes, hashes);
  StartAsTheEngineDoes(canvas);
  // With the checksum right, the header and the size alone decide.
  const bool whole = bytes.size() >= FontSetFileSize() && FontSetHeaderMatches(bytes);
  if (whole != !gFontAtlas.Empty()) __builtin_trap();
  gFontAtlas.Free();
  return 0;
}
