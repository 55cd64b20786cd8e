/*
 * Tests the saved font atlas "_FONTSET.ZLK" and its slot hash file. Byte 0 holds the cell width,
 * byte 1 the cell height, bytes 2 to 121 the face name padded with zeros, bytes 122 to 125 a
 * little-endian checksum of the hash file and bytes 126 and 127 are zero; the glyph slots start at
 * kFontSetHeaderSize, each slot_bytes long. The hash file holds four little-endian bytes per slot,
 * the low 32 bits of the XXH3-64 hash of that slot. MarkedFontSet builds such a pair by hand and
 * StartWithStoredAtlas acts as start-up does, so the tests can damage either file and see whether
 * the atlas is loaded or rebuilt, when it is written and where.
 */
#include "ui/font/font_atlas_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <xxhash.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../message_font_fixture.h"
#include "core/config/game_config.h"
#include "core/pictures/heart_picture.h"
#include "core/startup/message_font_setup.h"
#include "platform/registry.h"
#include "platform/soft_image.h"
#include "platform/title_paths.h"
#include "ui/font/gaiji.h"

namespace {

namespace fs = std::filesystem;

// The file is sized first and read whole in binary mode, so a byte comparison covers every byte of
// it, zeros included.
std::string ReadFile(const fs::path& path) {
  std::string bytes(fs::file_size(path), '\0');
  std::ifstream(path, std::ios::binary)
      .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The planes of a slot as the file holds them.
std::vector<uint8_t> StoredSlot(const std::string& file, uint16_t code) {
  // The slot begins at kFontSetHeaderSize + slot x slot_bytes and is slot_bytes long, which covers
  // both planes.
  size_t bytes = static_cast<size_t>(gFontMetrics.slot_bytes);
  size_t start = kFontSetHeaderSize + static_cast<size_t>(FontAtlasSlot(code)) * bytes;
  return std::vector<uint8_t>(file.begin() + static_cast<long>(start),
                              file.begin() + static_cast<long>(start + bytes));
}

// The low 32 bits of the XXH3-64 hash of bytes.
uint32_t Hash32(const char* bytes, size_t size) {
  return static_cast<uint32_t>(XXH3_64bits(bytes, size));
}

// Little-endian: it reads byte at + 3 first and shifts each byte in, so the bytes 01 02 03 04 give
// 0x04030201.
uint32_t U32At(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int b = 3; b >= 0; --b) value = value << 8 | static_cast<uint8_t>(bytes[at + b]);
  return value;
}

// Writes the low byte first, the reverse of U32At.
void PutU32(std::string& bytes, size_t at, uint32_t value) {
  for (int b = 0; b < 4; ++b) bytes[at + b] = static_cast<char>(value >> (8 * b));
}

// The hashes of an atlas file's slots as "_FONTSET.SUM" holds them.
std::string SlotHashes(const std::string& atlas) {
  const size_t slot_bytes = static_cast<size_t>(gFontMetrics.slot_bytes);
  std::string hashes(kFontAtlasSlots * 4, '\0');
  // Every slot up to kFontAtlasSlots is hashed, including those that no code reaches.
  for (size_t slot = 0; slot < kFontAtlasSlots; ++slot) {
    PutU32(hashes, slot * 4,
           Hash32(atlas.data() + kFontSetHeaderSize + slot * slot_bytes, slot_bytes));
  }
  return hashes;
}

struct StoredAtlas {
  std::string atlas;
  std::string hashes;
};

// A "_FONTSET.ZLK" for the current cell and face whose slots are zero but for the code's, which
// holds `mark` in every byte, with its slots' hashes and their checksum.
StoredAtlas MarkedFontSet(uint16_t code, char mark) {
  // The header's name is copied at byte 2 with its own length; the zero fill supplies the padding
  // up to byte 121.
  std::string bytes(FontSetFileSize(), '\0');
  bytes[0] = static_cast<char>(gFontMetrics.cell_width);
  bytes[1] = static_cast<char>(gFontMetrics.cell_height);
  bytes.replace(2, gFontSettings.name.size(), gFontSettings.name);
  size_t slot_bytes = static_cast<size_t>(gFontMetrics.slot_bytes);
  bytes.replace(kFontSetHeaderSize + static_cast<size_t>(FontAtlasSlot(code)) * slot_bytes,
                slot_bytes, std::string(slot_bytes, mark));
  std::string hashes = SlotHashes(bytes);
  // The checksum is the hash of the whole hash file, so changing any single slot's hash breaks it
  // too.
  PutU32(bytes, 122, Hash32(hashes.data(), hashes.size()));
  return {bytes, hashes};
}

fs::path WriteStored(TempDir& dir, const StoredAtlas& stored) {
  // The hashes are written before the atlas, and the atlas's path is returned.
  dir.Write(kFontSetHashesFileName, stored.hashes);
  return dir.Write(kFontSetFileName, stored.atlas);
}

// Start-up's choice: the stored atlas when it matches, else a build.
bool StartWithStoredAtlas() {
  // && stops at a file that does not match, so LoadFontAtlas runs only for a matching file and the
  // build runs only when no stored atlas is loaded.
  bool stored = FontSetFileMatches(kFontSetFileName) && LoadFontAtlas(kFontSetFileName);
  if (!stored) BuildFontAtlas();
  return stored;
}

// Linux only: the first line of /proc/self/maps that ends with the file's canonical path decides,
// by whether it holds " r--"; a file that is not mapped gives false.
bool MappedReadOnly(const fs::path& file) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  std::string name = fs::canonical(file).string();
  while (std::getline(maps, line)) {
    if (line.size() >= name.size() &&
        line.compare(line.size() - name.size(), name.size(), name) == 0)
      return line.find(" r--") != std::string::npos;
  }
  return false;
}

}  // namespace

using FontAtlasFile = MessageFontTest;

TEST_F(FontAtlasFile, SlotsRenderedOnDemandEqualTheStoredFile) {
  // Gives the heart and gaiji pictures, so the slots that draw them are compared as well.
  gConfig[190] = 1;
  gHeartPicture.width = 2;
  gHeartPicture.height = 1;
  gHeartPicture.pixels = {255, 0, 0, 90, 0, 0};
  int picture = MakeARGB8ColorSoftImage(4, 4);
  FillSoftImage(picture, 0, 0, 200, 255);
  gGaiji.characters = Sjis("☆");
  gGaiji.pictures = {picture};
  const uint16_t codes[] = {0x82A0, 0x8ABF, 'A', 0x819F, 0x8140, 0x8199};  // あ漢A◆　☆
  BuildFontAtlas();
  std::vector<std::vector<uint8_t>> on_demand;
  for (uint16_t code : codes) {
    // The glyphs from this build are read one at a time, on demand.
    on_demand.push_back(SlotOf(code));
    SlotOf(0x9F40);  // another glyph in between leaves nothing behind
  }
  // A second build renders the saved atlas afresh, so the comparison below matches on-demand slots
  // against the file's slots.
  BuildFontAtlas();
  ASSERT_TRUE(SaveFontAtlasFile());
  std::string file = ReadFile(dir_.Path() / kFontSetFileName);
  ASSERT_EQ(file.size(), 82031744u);
  // Bytes 0 and 1 are the cell width and height that MarkedFontSet also writes.
  EXPECT_EQ(file[0], 36);
  EXPECT_EQ(file[1], 46);
  EXPECT_EQ(file.substr(2, 120),
            gFontSettings.name + std::string(120 - gFontSettings.name.size(), '\0'));
  const std::string hashes = ReadFile(dir_.Path() / kFontSetHashesFileName);
  EXPECT_EQ(hashes, SlotHashes(file));
  // Bytes 122 to 125 hold the hash of the hash file, read little-endian.
  EXPECT_EQ(U32At(file, 122), Hash32(hashes.data(), hashes.size()));
  EXPECT_EQ(file.substr(126, 2), std::string(2, '\0'));
  for (size_t i = 0; i < std::size(codes); ++i) {
    SCOPED_TRACE(codes[i]);
    EXPECT_EQ(StoredSlot(file, codes[i]), on_demand[i]);
  }
  EXPECT_GT(Inked(on_demand[0]), 50);
  // The full-width space draws no ink, while あ has a good deal.
  EXPECT_EQ(Inked(on_demand[4]), 0);
}

// Hashes that do not vouch for the atlas leave nothing to check its glyphs against: it is built
// again, and the file it writes is used as it stands at the next start.
TEST_F(FontAtlasFile, AnAtlasWhoseHashesDoNotHoldIsRebuiltAtTheStart) {
  // A base size of 4 is used here and in MarkedFontSet's header, so the intact file matches.
  UseFont(gFontSettings.name, 4);
  const StoredAtlas whole = MarkedFontSet(0x82A0, 0x5A);
  StoredAtlas checksum_changed = whole;
  // Flips one bit of the checksum at bytes 122 to 125.
  checksum_changed.atlas[123] ^= 0x10;
  StoredAtlas slot_hash_changed = whole;
  // Flips one bit in 漢's four-byte hash; its glyph is zero and is not damaged itself.
  slot_hash_changed.hashes[4 * FontAtlasSlot(0x8ABF) + 2] ^= 0x10;
  StoredAtlas hashes_short = whole;
  hashes_short.hashes.pop_back();
  const struct {
    const char* what;
    StoredAtlas stored_atlas;
    bool stored;
  } cases[] = {
      {"intact", whole, true},
      {"the stored checksum changed", checksum_changed, false},
      {"a slot's hash changed", slot_hash_changed, false},
      {"the hashes short by a byte", hashes_short, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteStored(dir_, c.stored_atlas);
    EXPECT_EQ(StartWithStoredAtlas(), c.stored);
    EXPECT_EQ(gFontAtlas.IsStored(), c.stored);
  }
  WriteStored(dir_, whole);
  // The atlas is left as it was, but its hash file is removed.
  fs::remove(dir_.Path() / kFontSetHashesFileName);
  EXPECT_FALSE(StartWithStoredAtlas()) << "without its hashes";
  // Saving the rebuilt atlas writes both files, so the next start can use them.
  ASSERT_TRUE(SaveFontAtlasFile());
  EXPECT_TRUE(StartWithStoredAtlas()) << "the rebuilt atlas is written with its hashes";
}

// A glyph damaged on disk would be drawn in this run and every later one: a slot is checked
// against its hash when it is first drawn, and one that does not match has the atlas built again
// before it is drawn; the new atlas is stored at the shut-down.
TEST_F(FontAtlasFile, ADamagedGlyphIsRebuiltWhenFirstDrawnAndNeverDrawnAsStored) {
  UseFont(gFontSettings.name, 4);
  const StoredAtlas whole = MarkedFontSet(0x82A0, 0x5A);
  const size_t slot_bytes = static_cast<size_t>(gFontMetrics.slot_bytes);
  const struct {
    const char* what;
    uint16_t damaged;
    size_t at;  // in the damaged code's slot
    uint16_t drawn;
    bool rebuilt;
  } cases[] = {
      {"a glyph byte changed", 0x82A0, 7, 0x82A0, true},
      {"a glyph's last byte changed", 0x82A0, slot_bytes - 1, 0x82A0, true},
      {"the last slot a code reaches changed", 0xFDFE, slot_bytes / 2, 0xFDFE, true},
      {"another glyph damaged", 0x8ABF, 7, 0x82A0, false},
  };
  // 漢 is rendered from a fresh build to compare with it once the damaged stored atlas has been
  // replaced.
  BuildFontAtlas();
  const std::vector<uint8_t> kanji = SlotOf(0x8ABF);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh build gives the glyph as a rebuild would draw it.
    BuildFontAtlas();
    const std::vector<uint8_t> rendered = SlotOf(c.drawn);
    StoredAtlas damaged = whole;
    const size_t at =
        kFontSetHeaderSize + static_cast<size_t>(FontAtlasSlot(c.damaged)) * slot_bytes + c.at;
    // One bit flipped at the case's offset in the damaged code's slot.
    damaged.atlas[at] = static_cast<char>(damaged.atlas[at] ^ 0x10);
    WriteStored(dir_, damaged);
    ASSERT_TRUE(StartWithStoredAtlas());
    const std::vector<uint8_t> drawn = SlotOf(c.drawn);
    // A damaged drawn slot is rebuilt and drawn as rendered; a slot that is not damaged is drawn
    // as stored, even while another slot is damaged.
    EXPECT_EQ(drawn, c.rebuilt ? rendered : StoredSlot(damaged.atlas, c.drawn));
    EXPECT_EQ(gFontAtlas.IsStored(), !c.rebuilt);
    // A rebuild deletes both files at once, not only at shut-down.
    EXPECT_EQ(fs::exists(dir_.Path() / kFontSetFileName), !c.rebuilt);
    EXPECT_EQ(fs::exists(dir_.Path() / kFontSetHashesFileName), !c.rebuilt);
  }
  // The last case's damaged glyph, drawn at last.
  EXPECT_EQ(SlotOf(0x8ABF), kanji);
  // Drawing the damaged glyph rebuilt the atlas, so it is no longer the stored one.
  EXPECT_FALSE(gFontAtlas.IsStored());
  ASSERT_TRUE(SaveFontAtlasFile());
  ASSERT_TRUE(StartWithStoredAtlas()) << "the rebuilt atlas is written with its hashes";
  EXPECT_EQ(SlotOf(0x8ABF), kanji);
  EXPECT_TRUE(gFontAtlas.IsStored());
}

TEST_F(FontAtlasFile, ATestWrittenFileIsUsedAsStoredAndMappedReadOnly) {
  UseFont(gFontSettings.name, 4);
  fs::path path = WriteStored(dir_, MarkedFontSet(0x82A0, 0x5A));
  ASSERT_TRUE(StartWithStoredAtlas());
  EXPECT_TRUE(gFontAtlas.IsStored());
  // The marked slot is drawn exactly as the file holds it: two planes of 0x5A.
  EXPECT_EQ(SlotOf(0x82A0), std::vector<uint8_t>(PlaneBytes() * 2, 0x5A));
  // 漢's slot is zero in the file and its hash matches that, so it is drawn from the file without
  // ink.
  EXPECT_EQ(Inked(SlotOf(0x8ABF)), 0);
  EXPECT_TRUE(MappedReadOnly(path));
  fs::file_time_type written = fs::last_write_time(path);
  // An atlas that came from the file is not saved again, and the file's write time shows it was
  // not touched.
  EXPECT_FALSE(SaveFontAtlasFile());
  EXPECT_EQ(fs::last_write_time(path), written);
}

TEST_F(FontAtlasFile, WhichChangesRebuildTheAtlas) {
  const std::string face = gFontSettings.name;
  const struct {
    const char* what;
    std::string face;
    int base_size;
    int bold;
    int y_adjust;
    bool stored;
  } cases[] = {
      {"same", face, 4, 0, 0, true},
      {"bold only", face, 4, 1, 0, true},
      {"vertical shift only", face, 4, 0, 3, true},
      {"other face", Sjis("ＭＳ 明朝"), 4, 0, 0, false},
      {"other size", face, 5, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The file is written for base size 4 with the fixture's face, and then the case's settings
    // are chosen.
    UseFont(face, 4);
    WriteStored(dir_, MarkedFontSet(0x82A0, 1));
    UseFont(c.face, c.base_size);
    gFontSettings.bold = c.bold;
    gFontSettings.y_adjust = c.y_adjust;
    EXPECT_EQ(StartWithStoredAtlas(), c.stored);
    EXPECT_EQ(gFontAtlas.IsStored(), c.stored);
  }
}

TEST_F(FontAtlasFile, ShortOrForeignFilesAreRebuilt) {
  UseFont(gFontSettings.name, 4);
  const StoredAtlas whole = MarkedFontSet(0x82A0, 1);
  std::string foreign = whole.atlas;
  // Byte 0 is the cell width, so 99 makes the file one for another cell size.
  foreign[0] = 99;
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"short by a byte", whole.atlas.substr(0, whole.atlas.size() - 1)},
      {"header only", whole.atlas.substr(0, kFontSetHeaderSize)},
      {"empty", ""},
      {"other cell", foreign},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteStored(dir_, {c.bytes, whole.hashes});
    // LoadFontAtlas alone refuses each of these files, whatever the hash file says.
    EXPECT_FALSE(LoadFontAtlas(kFontSetFileName));
    EXPECT_FALSE(StartWithStoredAtlas());
    EXPECT_FALSE(gFontAtlas.IsStored());
  }
}

TEST_F(FontAtlasFile, BuildStoresTheFontSettings) {
  gRegistryKey = "Maker\\Game";
  gRegistrySection = "Settings";
  gFontSettings.bold = 1;
  gFontSettings.adjust = -2;
  gFontSettings.y_adjust = 3;
  // A build writes the face, bold, adjust and vertical adjust values to the registry section, as
  // read back below.
  BuildFontAtlas();
  RegIniFile key(gRegistryKey);
  EXPECT_EQ(key.ReadString(gRegistrySection, "FONT_NAME", ""), gFontSettings.name);
  EXPECT_EQ(key.ReadInteger(gRegistrySection, "FONT_BOLD", 0), 1);
  EXPECT_EQ(key.ReadInteger(gRegistrySection, "FONT_ADJ", 0), -2);
  EXPECT_EQ(key.ReadInteger(gRegistrySection, "FONT_Y_ADJ", 0), 3);
}

TEST_F(FontAtlasFile, AFailingWriteLeavesNeitherFileNorTemporary) {
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
  // process.
  signal(SIGXFSZ, SIG_IGN);
  rlimit kept{};
  getrlimit(RLIMIT_FSIZE, &kept);
  rlimit small = kept;
  // 1 MiB is far below the atlas file size, so the save has to fail partway through.
  small.rlim_cur = 1 << 20;
  setrlimit(RLIMIT_FSIZE, &small);
  BuildFontAtlas();
  bool saved = SaveFontAtlasFile();
  // The limit is restored before any check, so a failed check cannot leave it in place.
  setrlimit(RLIMIT_FSIZE, &kept);
  EXPECT_FALSE(saved);
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_.Path())) {
    // No file whose name contains "_FONTSET" is left, whether the final file or a temporary one.
    EXPECT_EQ(entry.path().filename().string().find("_FONTSET"), std::string::npos) << entry.path();
  }
}

TEST_F(FontAtlasFile, AReadOnlyInstallFolderStoresItInTheFallbackFoundAtTheNextStart) {
  UseFont(gFontSettings.name, 4);
  TempDir fallback;
  // The install folder is redirected to "title" in the fallback folder, so the save lands there.
  SetWritableFallback(dir_.Path(), fallback.Path() / "title");
  BuildFontAtlas();
  ASSERT_TRUE(SaveFontAtlasFile());
  EXPECT_FALSE(fs::exists(dir_.Path() / kFontSetFileName));
  EXPECT_EQ(fs::file_size(fallback.Path() / "title" / kFontSetFileName), FontSetFileSize());
  // Freeing the atlas makes the next start load it again from the fallback file.
  gFontAtlas.Free();
  EXPECT_TRUE(StartWithStoredAtlas());
}

TEST_F(FontAtlasFile, TheStoredFileIsMadeUnderTheUmaskLikeAnyOther) {
  UseFont(gFontSettings.name, 4);
  const struct {
    mode_t umask;
    fs::perms perms;
  } cases[] = {
      {022, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read},
      {077, fs::perms::owner_read | fs::perms::owner_write},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.umask);
    mode_t kept = umask(c.umask);
    gFontAtlas.Free();
    BuildFontAtlas();
    bool saved = SaveFontAtlasFile();
    // The umask is restored before the checks.
    umask(kept);
    ASSERT_TRUE(saved);
    EXPECT_EQ(fs::status(dir_.Path() / kFontSetFileName).permissions(), c.perms);
  }
}

// A run killed after a rebuild must not leave the old file, whose header would still match the
// old face or size, for the next start.
TEST_F(FontAtlasFile, ARebuildDeletesTheStoredFileAtOnce) {
  UseFont(gFontSettings.name, 4);
  WriteStored(dir_, MarkedFontSet(0x82A0, 1));
  // The size changes, so the stored file no longer matches and is deleted when the atlas is
  // rebuilt.
  UseFont(gFontSettings.name, 5);
  EXPECT_FALSE(StartWithStoredAtlas());
  EXPECT_FALSE(fs::exists(dir_.Path() / kFontSetFileName));
  UseFont(gFontSettings.name, 4);
  // Going back to size 4 finds no file, as the rebuild deleted it.
  EXPECT_FALSE(StartWithStoredAtlas());
}

TEST_F(FontAtlasFile, CellsTooBigForTheHeaderAreNeverWritten) {
  // The header keeps the cell width and height in one byte each, and cells this large do not fit
  // there.
  UseFont(gFontSettings.name, 250);
  BuildFontAtlas();
  EXPECT_FALSE(SaveFontAtlasFile());
  EXPECT_FALSE(fs::exists(dir_.Path() / kFontSetFileName));
}
