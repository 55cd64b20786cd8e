/*
 * Builds seed bytes for the fuzz targets that read files. Pictures are encoded with libjpeg and
 * libpng, or laid out by hand as BMP, and every picture is filled from one arithmetic test card.
 * The player's and title's files come from running the engine's own writers against globals set
 * here and reading back what they wrote. FileReaderSeeds sets XDG_CONFIG_HOME and creates the save
 * folder under `work` before it calls RegistryFile, SystemDataFile and FontAtlasFile. Those calls
 * leave engine globals changed, and FontAtlasFile also switches the current folder while it runs.
 */
#include "file_seeds.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

#include <jpeglib.h>

#include "common/byte_writer.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/startup/initialize_game.h"
#include "platform/registry.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/font/font_atlas.h"
#include "ui/font/font_atlas_file.h"
#include "ui/save/save_state.h"
#include "ui/save/slot_file.h"
#include "ui/save/system_data_file.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file into bytes. A file that cannot be opened yields an empty vector, not an
// error, so a writer that failed to produce its file leaves an empty seed.
SeedBytes ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return SeedBytes(std::istreambuf_iterator<char>(in), {});
}

// The colour of pixel (x, y) of a small test card.
uint8_t Channel(int x, int y, int c) {
  // Mixes position and channel so that neighbouring pixels and channels differ: Channel(2, 1, 2)
  // is 74 + 91 + 140 = 305, masked to 49.
  return static_cast<uint8_t>((x * 37 + y * 91 + c * 70) & 0xFF);
}

// Picture shape and encoder options for Jpeg. Colour seeds have three components and grey seeds
// have one.
struct JpegKind {
  int width;
  int height;
  bool grey;
  bool progressive;
  int restart_rows;  // 0 none
};

// Encodes the test card in memory at quality 80. The default error manager is installed before the
// compress object is created, as libjpeg requires.
SeedBytes Jpeg(const JpegKind& kind) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg grows a malloc'd buffer and stores its address and final length in `buffer` and
  // `size`. They hold the whole image only after jpeg_finish_compress.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(kind.width);
  info.image_height = static_cast<JDIMENSION>(kind.height);
  info.input_components = kind.grey ? 1 : 3;
  info.in_color_space = kind.grey ? JCS_GRAYSCALE : JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so it must come after the colour space is set. Quality
  // and progression then override its choices.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 80, TRUE);
  if (kind.progressive) jpeg_simple_progression(&info);
  // Zero leaves restart markers out; 1 puts one after every MCU row.
  info.restart_in_rows = kind.restart_rows;
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(kind.width) * info.input_components);
  while (info.next_scanline < info.image_height) {
    const int y = static_cast<int>(info.next_scanline);
    for (size_t i = 0; i < row.size(); ++i) {
      // Byte i of the row is component i % n of pixel i / n. With three components, byte 7 is
      // component 1 of pixel 2.
      row[i] = Channel(static_cast<int>(i) / info.input_components, y,
                       static_cast<int>(i) % info.input_components);
    }
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The bytes are copied out before the free. The buffer came from libjpeg's malloc, so std::free
  // releases it.
  SeedBytes bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

// A BMP with a 40-byte header (or a 108-byte one holding the masks), rows padded to 4 bytes.
SeedBytes Bmp(int width, int height, int bits, bool top_down, std::vector<uint32_t> masks = {}) {
  // A palette of 2, 16 or 256 entries for 1, 4 or 8 bits; there is none above 8 bits.
  const uint32_t colours = bits <= 8 ? 1u << bits : 0;
  const uint32_t header = masks.empty() ? 40 : 108;
  // Row length is rounded up to whole 32-bit words: 7 pixels at 1 bit give (7 + 31) / 32 * 4 = 4
  // bytes, and at 24 bits (168 + 31) / 32 * 4 = 24.
  const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  // Pixels start after the 14-byte file header, the info header and the palette: at 8 bits that is
  // 14 + 40 + 1024 = 1078.
  const uint32_t offset = 14 + header + colours * 4;
  ByteWriter out;
  out.Text("BM");
  out.U32(offset + static_cast<uint32_t>(stride * height));
  out.U32(0);
  out.U32(offset);
  out.U32(header);
  out.I32(width);
  // A negative height marks top-down row order.
  out.I32(top_down ? -height : height);
  out.U16(1);
  out.U16(static_cast<uint16_t>(bits));
  // Compression 3 (bit fields) when masks are given, otherwise 0 (uncompressed).
  out.U32(masks.empty() ? 0 : 3);
  // Image size and both resolutions are left zero.
  out.Zeros(12);
  out.U32(colours);
  out.U32(0);
  for (uint32_t mask : masks) out.U32(mask);
  // With masks, 70 bytes are written by this point, so 52 zeros fill the 108-byte header. With a
  // 40-byte header nothing is added.
  out.Zeros(14 + header - out.Size());
  // With no palette this loop does not run.
  for (uint32_t i = 0; i < colours; ++i) out.U32(i * 0x00102030u);
  for (int y = 0; y < height; ++y) {
    // Every byte of the stride comes from the test card, padding included, so row padding is not
    // zero.
    for (size_t i = 0; i < stride; ++i) out.U8(Channel(static_cast<int>(i), y, 0));
  }
  return out.Take();
}

// Holds the bytes libpng writes; it is reached through the io pointer.
struct PngOut {
  SeedBytes bytes;
};

// Write callback: appends each chunk libpng hands over to the PngOut given to png_set_write_fn.
void AppendPng(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<PngOut*>(png_get_io_ptr(png));
  out->bytes.insert(out->bytes.end(), data, data + length);
}

// A PNG of the colour type and depth given, its rows filled from the test card. A palette
// picture gets 16 colours, half of them partly transparent.
SeedBytes Png(int width, int height, int colour_type, int depth) {
  PngOut out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by longjmp back to here. The half-built PNG is dropped and an empty seed
  // is returned.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendPng, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth,
               colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (colour_type == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[16];
    png_byte alpha[8];
    for (int i = 0; i < 16; ++i) {
      palette[i] = {Channel(i, 0, 0), Channel(i, 0, 1), Channel(i, 0, 2)};
    }
    // Only the first 8 of the 16 entries get an alpha (0, 32, ..., 224). PNG treats entries past
    // the tRNS table as opaque, so half the palette is partly transparent.
    for (int i = 0; i < 8; ++i) alpha[i] = static_cast<png_byte>(i * 32);
    png_set_PLTE(png, info, palette, 16);
    png_set_tRNS(png, info, alpha, 8, nullptr);
  }
  png_write_info(png, info);
  const int channels = png_get_channels(png, info);
  // Packed row length: 9 palette pixels at 4 bits give (36 + 7) / 8 = 5 bytes, and 9 grey-alpha
  // pixels at 16 bits give 288 / 8 = 36.
  const size_t row_bytes = (static_cast<size_t>(width) * channels * depth + 7) / 8;
  std::vector<png_byte> row(row_bytes);
  for (int y = 0; y < height; ++y) {
    for (size_t i = 0; i < row_bytes; ++i) {
      // Two 4-bit indices a byte, or one 8-bit index, of the 16 colours.
      const auto index = static_cast<png_byte>((i + y) % 16);
      // At 4 bits, index * 17 repeats the index in both nibbles, so 3 becomes 0x33. Rows that are
      // not palette take raw test-card bytes, so each 16-bit sample is a pair of them.
      row[i] = colour_type != PNG_COLOR_TYPE_PALETTE ? Channel(static_cast<int>(i), y, 1)
               : depth == 4                          ? static_cast<png_byte>(index * 17)
                                                     : index;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out.bytes;
}

// Concatenates the parts end to end, with no separator.
SeedBytes Joined(const std::vector<SeedBytes>& parts) {
  SeedBytes joined;
  for (const SeedBytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// The sample title's message file, as its build writes it (Shift-JIS), with LF and CR LF ends.
std::vector<SeedBytes> MessageFiles() {
  SeedBytes utf8 = ReadAll(fs::path(ZOLT_SOURCE_DIR) / "demo" / "message.txt");
  const std::string text =
      Sjis(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
  std::string crlf;
  // Shift-JIS trail bytes are never 0x0A, so replacing every newline byte cannot split a
  // character.
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return {SeedBytes(text.begin(), text.end()), SeedBytes(crlf.begin(), crlf.end())};
}

// The values a play leaves in the registry, by the engine's writer, beside another title's key.
SeedBytes RegistryFile() {
  // Sets the engine's key and section globals, which stay changed after return.
  gRegistryKey = "Pellwick";
  gRegistrySection = "ZOLT";
  const RegIniFile key(gRegistryKey);
  key.WriteInteger(gRegistrySection, "CFG_SCR", 2);
  key.WriteString(gRegistrySection, "NAME1", Sjis("表示%名前"));
  key.WriteString(gRegistrySection, "FONT_NAME", Sjis("ＭＳ 明朝"));
  key.WriteInteger(gRegistrySection, "FONT_ADJ", -2);
  key.WriteInteger(gRegistrySection, "FS_X", 1280);
  key.WriteInteger(gRegistrySection, "FS_Y", 720);
  key.WriteInteger(gRegistrySection, "ANIM_SAFE", 5);
  // A second title's key, whose value holds '=', '[' and ']', is written after the sample title's
  // values.
  RegIniFile("Other\\Title").WriteString("Main", "FONT_NAME", "x=y[z]");
  return ReadAll(RegistryFilePath());
}

// The system data file after some reading, by the engine's writer.
SeedBytes SystemDataFile(const fs::path& save) {
  gSaveFolder = save.string();
  // Flag tables, a setting and two variable cells get non-zero values. They stay set after return.
  gReadFlags[3] = 0x81;
  gSeenFlags[100] = 0x7F;
  gGlobalFlags[0] = 1;
  gSettings[SettingTextSpeed] = 80;
  gVarB[20000] = 9;
  gVarB[29999] = 200;
  // A failed write gives an empty seed; otherwise the file is read back from the save folder.
  if (!WriteSystemDataFile(false)) return {};
  return ReadAll(save / "save00.sav");
}

// Slot files of a 4 x 3 thumbnail as the save writes them: string block, thumbnail, variables.
// The titles hold a forced line break, a wrap inside a double-byte character and no title.
std::vector<SeedBytes> SlotFiles() {
  std::vector<SeedBytes> files;
  for (const char* title : {"公園にて\\N二行目の題", "とても長い題名が続いてゆく場面の名前", ""}) {
    SavedStrings strings;
    strings.description = "2026/12/03 08:05:06\n" + Sjis(title);
    strings.script = "MAIN";
    strings.page_text = Sjis("「ページの文章。」");
    SeedBytes file = EncodeStringBlock(strings);
    // The thumbnail is 4 x 3 pixels of 4 bytes, 48 bytes in all, placed between the string block
    // and the variables.
    for (int i = 0; i < 4 * 3; ++i) {
      for (int c = 0; c < 4; ++c) file.push_back(Channel(i, 0, c));
    }
    const SeedBytes variables = EncodeVariables();
    file.insert(file.end(), variables.begin(), variables.end());
    files.push_back(file);
  }
  return files;
}

// The stored atlas of a 1 x 1 cell, by the engine's writer.
SeedBytes FontAtlasFile(const fs::path& install) {
  // The atlas is built and saved with `install` as the current folder, then read back from there.
  // The previous folder is restored in every case, even when saving fails.
  const fs::path before = fs::current_path();
  fs::create_directories(install);
  fs::current_path(install);
  gFontSettings.name = Sjis("ＭＳ ゴシック");
  gFontMetrics = {1, 1, 1, 2};
  BuildFontAtlas();
  SeedBytes file = SaveFontAtlasFile() ? ReadAll(install / kFontSetFileName) : SeedBytes{};
  // Frees the atlas the build made; the font settings and metrics stay changed.
  gFontAtlas.Free();
  fs::current_path(before);
  return file;
}

}  // namespace

std::vector<SeedBytes> PictureFileSeeds() {
  // JpegKind fields in order: width, height, grey, progressive, restart rows.
  return {Jpeg({16, 8, false, false, 0}),
          Jpeg({13, 11, false, true, 0}),
          Jpeg({9, 17, true, false, 1}),
          Bmp(7, 5, 1, false),
          Bmp(7, 5, 4, false),
          Bmp(7, 5, 8, true),
          Bmp(7, 5, 16, false, {0xF800, 0x07E0, 0x001F, 0}),
          Bmp(7, 5, 24, false),
          Bmp(7, 5, 32, true, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}),
          Png(9, 7, PNG_COLOR_TYPE_PALETTE, 4),
          Png(9, 7, PNG_COLOR_TYPE_PALETTE, 8),
          Png(9, 7, PNG_COLOR_TYPE_GRAY_ALPHA, 16)};
}

std::vector<std::pair<std::string, std::vector<SeedBytes>>> FileReaderSeeds(const fs::path& work) {
  // Set before any writer runs; the registry seed is made later.
  setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
  // SystemDataFile writes into this folder, so it must exist first.
  fs::create_directories(work / "save");
  const SeedBytes baseline = Jpeg({16, 8, false, false, 0});
  const SeedBytes progressive = Jpeg({24, 12, false, true, 0});
  const SeedBytes grey = Jpeg({8, 8, true, false, 1});
  // Braced-list elements are evaluated in order, so the writers run top to bottom and each sees
  // the globals the earlier ones left.
  return {
      {"viewer_message_fuzz", MessageFiles()},
      {"registry_file_fuzz", {RegistryFile()}},
      {"system_data_fuzz", {SystemDataFile(work / "save")}},
      {"save_screen_fuzz", SlotFiles()},
      {"font_atlas_fuzz", {FontAtlasFile(work / "install")}},
      {"frame_sequence_fuzz", {Joined({baseline, progressive, grey}), Joined({grey, baseline})}},
  };
}
