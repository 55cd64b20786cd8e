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

std::string ReadFile(const fs::path& path) {
  std::string bytes(fs::file_size(path), '\0');
  std::ifstream(path, std::ios::binary)
      .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The planes of a slot as the file holds them.
std::vector<uint8_t> StoredSlot(const std::string& file, uint16_t code) {
  size_t bytes = static_cast<size_t>(gFontMetrics.slot_bytes);
  size_t start = kFontSetHeaderSize + static_cast<size_t>(FontAtlasSlot(code)) * bytes;
  return std::vector<uint8_t>(file.begin() + static_cast<long>(start),
                              file.begin() + static_cast<long>(start + bytes));
}

// The low 32 bits of the XXH3-64 hash of a stored atlas's slots.
uint32_t SlotsHash(const std::string& file) {
  return static_cast<uint32_t>(
      XXH3_64bits(file.data() + kFontSetHeaderSize, file.size() - kFontSetHeaderSize));
}

uint32_t StoredHash(const std::string& file) {
  uint32_t hash = 0;
  for (int b = 3; b >= 0; --b) hash = hash << 8 | static_cast<uint8_t>(file[122 + b]);
  return hash;
}

// A "_FONTSET.ZLK" for the current cell and face whose slots are zero but for the code's, which
// holds `mark` in every byte, with its slots' hash.
std::string MarkedFontSet(uint16_t code, char mark) {
  std::string bytes(FontSetFileSize(), '\0');
  bytes[0] = static_cast<char>(gFontMetrics.cell_width);
  bytes[1] = static_cast<char>(gFontMetrics.cell_height);
  bytes.replace(2, gFontSettings.name.size(), gFontSettings.name);
  size_t slot_bytes = static_cast<size_t>(gFontMetrics.slot_bytes);
  bytes.replace(kFontSetHeaderSize + static_cast<size_t>(FontAtlasSlot(code)) * slot_bytes,
                slot_bytes, std::string(slot_bytes, mark));
  const uint32_t hash = SlotsHash(bytes);
  for (int b = 0; b < 4; ++b) bytes[122 + b] = static_cast<char>(hash >> (8 * b));
  return bytes;
}

// Start-up's choice: the stored atlas when it matches, else a build.
bool StartWithStoredAtlas() {
  bool stored = FontSetFileMatches(kFontSetFileName) && LoadFontAtlas(kFontSetFileName);
  if (!stored) BuildFontAtlas();
  return stored;
}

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
    on_demand.push_back(SlotOf(code));
    SlotOf(0x9F40);  // another glyph in between leaves nothing behind
  }
  BuildFontAtlas();
  ASSERT_TRUE(SaveFontAtlasFile());
  std::string file = ReadFile(dir_.Path() / kFontSetFileName);
  ASSERT_EQ(file.size(), 82031744u);
  EXPECT_EQ(file[0], 36);
  EXPECT_EQ(file[1], 46);
  EXPECT_EQ(file.substr(2, 120),
            gFontSettings.name + std::string(120 - gFontSettings.name.size(), '\0'));
  EXPECT_EQ(StoredHash(file), SlotsHash(file));
  EXPECT_EQ(file.substr(126, 2), std::string(2, '\0'));
  for (size_t i = 0; i < std::size(codes); ++i) {
    SCOPED_TRACE(codes[i]);
    EXPECT_EQ(StoredSlot(file, codes[i]), on_demand[i]);
  }
  EXPECT_GT(Inked(on_demand[0]), 50);
  EXPECT_EQ(Inked(on_demand[4]), 0);
}

// A glyph damaged on disk would be drawn in every later run: the atlas is built again instead,
// and the file it writes is used as it stands at the next start.
TEST_F(FontAtlasFile, AnAtlasWhoseSlotsDoNotMatchItsHashIsRebuilt) {
  UseFont(gFontSettings.name, 4);
  const std::string whole = MarkedFontSet(0x82A0, 0x5A);
  const size_t glyph = kFontSetHeaderSize + static_cast<size_t>(FontAtlasSlot(0x82A0)) *
                                                static_cast<size_t>(gFontMetrics.slot_bytes);
  const struct {
    const char* what;
    size_t at;
    bool stored;
  } cases[] = {
      {"intact", 0, true},
      {"a glyph byte changed", glyph + 7, false},
      {"the last byte changed", whole.size() - 1, false},
      {"the stored hash changed", 123, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = whole;
    if (c.at != 0) bytes[c.at] = static_cast<char>(bytes[c.at] ^ 0x10);
    dir_.Write(kFontSetFileName, bytes);
    EXPECT_EQ(StartWithStoredAtlas(), c.stored);
    EXPECT_EQ(gFontAtlas.IsStored(), c.stored);
  }
  ASSERT_TRUE(SaveFontAtlasFile());
  EXPECT_TRUE(StartWithStoredAtlas()) << "the rebuilt atlas is written with its hash";
}

TEST_F(FontAtlasFile, ATestWrittenFileIsUsedAsStoredAndMappedReadOnly) {
  UseFont(gFontSettings.name, 4);
  fs::path path = dir_.Write(kFontSetFileName, MarkedFontSet(0x82A0, 0x5A));
  ASSERT_TRUE(StartWithStoredAtlas());
  EXPECT_TRUE(gFontAtlas.IsStored());
  EXPECT_EQ(SlotOf(0x82A0), std::vector<uint8_t>(PlaneBytes() * 2, 0x5A));
  EXPECT_EQ(Inked(SlotOf(0x8ABF)), 0);
  EXPECT_TRUE(MappedReadOnly(path));
  fs::file_time_type written = fs::last_write_time(path);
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
    UseFont(face, 4);
    dir_.Write(kFontSetFileName, MarkedFontSet(0x82A0, 1));
    UseFont(c.face, c.base_size);
    gFontSettings.bold = c.bold;
    gFontSettings.y_adjust = c.y_adjust;
    EXPECT_EQ(StartWithStoredAtlas(), c.stored);
    EXPECT_EQ(gFontAtlas.IsStored(), c.stored);
  }
}

TEST_F(FontAtlasFile, ShortOrForeignFilesAreRebuilt) {
  UseFont(gFontSettings.name, 4);
  std::string whole = MarkedFontSet(0x82A0, 1);
  std::string foreign = whole;
  foreign[0] = 99;
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"short by a byte", whole.substr(0, whole.size() - 1)},
      {"header only", whole.substr(0, kFontSetHeaderSize)},
      {"empty", ""},
      {"other cell", foreign},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Write(kFontSetFileName, c.bytes);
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
  BuildFontAtlas();
  RegIniFile key(gRegistryKey);
  EXPECT_EQ(key.ReadString(gRegistrySection, "FONT_NAME", ""), gFontSettings.name);
  EXPECT_EQ(key.ReadInteger(gRegistrySection, "FONT_BOLD", 0), 1);
  EXPECT_EQ(key.ReadInteger(gRegistrySection, "FONT_ADJ", 0), -2);
  EXPECT_EQ(key.ReadInteger(gRegistrySection, "FONT_Y_ADJ", 0), 3);
}

TEST_F(FontAtlasFile, AFailingWriteLeavesNeitherFileNorTemporary) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit kept{};
  getrlimit(RLIMIT_FSIZE, &kept);
  rlimit small = kept;
  small.rlim_cur = 1 << 20;
  setrlimit(RLIMIT_FSIZE, &small);
  BuildFontAtlas();
  bool saved = SaveFontAtlasFile();
  setrlimit(RLIMIT_FSIZE, &kept);
  EXPECT_FALSE(saved);
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_.Path())) {
    EXPECT_EQ(entry.path().filename().string().find("_FONTSET"), std::string::npos) << entry.path();
  }
}

TEST_F(FontAtlasFile, AReadOnlyInstallFolderStoresItInTheFallbackFoundAtTheNextStart) {
  UseFont(gFontSettings.name, 4);
  TempDir fallback;
  SetWritableFallback(dir_.Path(), fallback.Path() / "title");
  BuildFontAtlas();
  ASSERT_TRUE(SaveFontAtlasFile());
  EXPECT_FALSE(fs::exists(dir_.Path() / kFontSetFileName));
  EXPECT_EQ(fs::file_size(fallback.Path() / "title" / kFontSetFileName), FontSetFileSize());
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
    umask(kept);
    ASSERT_TRUE(saved);
    EXPECT_EQ(fs::status(dir_.Path() / kFontSetFileName).permissions(), c.perms);
  }
}

// A run killed after a rebuild must not leave the old file, whose header would still match the
// old face or size, for the next start.
TEST_F(FontAtlasFile, ARebuildDeletesTheStoredFileAtOnce) {
  UseFont(gFontSettings.name, 4);
  dir_.Write(kFontSetFileName, MarkedFontSet(0x82A0, 1));
  UseFont(gFontSettings.name, 5);
  EXPECT_FALSE(StartWithStoredAtlas());
  EXPECT_FALSE(fs::exists(dir_.Path() / kFontSetFileName));
  UseFont(gFontSettings.name, 4);
  EXPECT_FALSE(StartWithStoredAtlas());
}

TEST_F(FontAtlasFile, CellsTooBigForTheHeaderAreNeverWritten) {
  UseFont(gFontSettings.name, 250);
  BuildFontAtlas();
  EXPECT_FALSE(SaveFontAtlasFile());
  EXPECT_FALSE(fs::exists(dir_.Path() / kFontSetFileName));
}
