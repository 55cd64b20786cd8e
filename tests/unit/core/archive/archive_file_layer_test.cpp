/*
 * Tests the file layer that opens game paths for the engine. An archive named after a folder,
 * beside the install folder, takes that folder's place: its members are found by name regardless
 * of case, separator, Shift-JIS trail bytes or the code page of the member names. A folder with no
 * archive is read from disk, and folders above the install folder are never probed. Each test runs
 * in a fresh temp folder with "game" as the install folder and current directory, the ZLK
 * extension set and the layer started; TearDown ends the layer and resets its global settings for
 * the next test. Handles follow fread-style read, seek, tell and end rules, and records, cached
 * archives and threads are tested too.
 */
#include "core/archive/archive_file_layer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "common/sjis.h"
#include "core/archive/folder_archive_writer.h"
#include "movie_fixtures.h"
#include "platform/clock.h"
#include "platform/graph.h"
#include "platform/graphics/graph_store.h"
#include "platform/movie.h"
#include "sample_bytes.h"
#include "temp_dir.h"

namespace {

// Random bytes and repetitive text, so members cover both data that barely compresses and data
// that compresses well.
const std::string kStored = RandomBytes(5000, 3);
const std::string kPacked = RepetitiveText(40000);

// Reads the whole file through the layer; "<fail>" when it does not open.
std::string Slurp(const std::string& path) {
  // Handle 0 means the open failed.
  uint32_t handle = ArchiveFileOpen(path.c_str());
  if (handle == 0) return "<fail>";
  std::string bytes;
  char chunk[777];
  size_t got;
  while ((got = ArchiveFileRead(chunk, 1, sizeof chunk, handle)) > 0) bytes.append(chunk, got);
  // Every close of a valid handle must return 0.
  EXPECT_EQ(ArchiveFileClose(handle), 0);
  return bytes;
}

// Each test plays a title installed in "game" below a fresh temp folder.
class ArchiveFileLayer : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(install_);
    // Relative game paths resolve from the install folder.
    ASSERT_EQ(chdir(install_.c_str()), 0);
    SetDXArchiveExtension("ZLK");
    StartArchiveFileLayer();
  }
  void TearDown() override {
    EndArchiveFileLayer();
    // Clears the file op table and the key string, so the next test starts without them.
    SetFileOpTable(nullptr);
    SetDXArchiveKeyString("");
    // Leaves the temp folder before root_ is destroyed after TearDown and removes it.
    ASSERT_EQ(chdir("/"), 0);
  }

  std::filesystem::path Write(std::string_view relative, std::string_view bytes) {
    // Paths are relative to the install folder.
    return root_.Write("game/" + std::string(relative), bytes);
  }
  void WriteArchive(std::string_view relative,
                    const std::vector<std::pair<std::string, std::string>>& members,
                    const FolderArchiveWriterOptions& options = {}) {
    auto bytes = BuildFolderArchive(members, options);
    // An empty result means the writer refused the members.
    ASSERT_FALSE(bytes.empty());
    root_.Write("game/" + std::string(relative), bytes);
  }

  TempDir root_;
  // Declared after root_, so root_ is already built when this initialiser calls root_.Path().
  std::filesystem::path install_ = root_.Path() / "game";
};

}  // namespace

TEST_F(ArchiveFileLayer, AnArchiveStandsInForItsFolder) {
  WriteArchive("zt_cv.zlk", {{"A.OGG", kStored}, {"sub\\B.ogg", kPacked}});
  Write("zt_cv/A.ogg", "plain A");
  Write("zt_cv/MISSING.ogg", "plain only");
  Write("zt_pg/A.png", "plain picture");

  // The archive wins over the plain folder: its member is read, not the plain "plain A" file
  // beside it.
  EXPECT_EQ(Slurp("zt_cv\\A.ogg"), kStored);
  EXPECT_EQ(Slurp("zt_cv\\sub\\b.ogg"), kPacked);
  // Once a folder has an archive, files that exist only on disk in that folder are not found.
  EXPECT_EQ(Slurp("zt_cv\\MISSING.ogg"), "<fail>");
  // A path that names a folder inside the archive is not a file and fails.
  EXPECT_EQ(Slurp("zt_cv\\sub\\"), "<fail>");
  // zt_pg has no archive, so its plain files are read from disk.
  EXPECT_EQ(Slurp("zt_pg/A.png"), "plain picture");
  EXPECT_EQ(Slurp("zt_pg\\none.png"), "<fail>");
}

TEST_F(ArchiveFileLayer, PathsResolveAlikeWhateverTheirSpelling) {
  WriteArchive("ZT_CV.zlk", {{"a.ogg", kStored}});
  Write("sub/.keep", "");
  std::string absolute = (install_ / "zt_cv" / "a.ogg").string();
  for (std::string path : {"zt_cv/a.ogg", "ZT_CV\\A.OGG", "./zt_cv/a.ogg", ".\\zt_cv\\a.ogg",
                           "sub/../zt_cv//a.ogg", absolute.c_str()}) {
    EXPECT_EQ(Slurp(path), kStored) << path;
  }
  // The layer keeps its own current folder; GetDir returns it as the canonical absolute path, and
  // relative paths then resolve from it.
  ASSERT_EQ(ArchiveFileChangeDir("sub"), 0);
  std::string current;
  ASSERT_EQ(ArchiveFileGetDir(&current), 0);
  EXPECT_EQ(std::filesystem::path(current), std::filesystem::canonical(install_ / "sub"));
  EXPECT_EQ(Slurp("..\\zt_cv\\a.ogg"), kStored);
}

TEST_F(ArchiveFileLayer, ShiftJisPathsKeepTheirTrailBytes) {
  // "ソ" and "表" end in 0x5C; the folder's name reaches the disk as UTF-8.
  WriteArchive("ソ表.zlk", {{Sjis("ソ\\表.ogg"), "voice"}});
  // The upper-case "DATA\\ZT_JPG" must still find data/zt_jpg.zlk on disk.
  WriteArchive("data/zt_jpg.zlk", {{"F0001.JPG", kPacked}});
  EXPECT_EQ(Slurp(Sjis("ソ表\\ソ\\表.ogg")), "voice");
  EXPECT_EQ(Slurp("DATA\\ZT_JPG\\f0001.jpg"), kPacked);
}

TEST_F(ArchiveFileLayer, ArchivesAreFoundWhateverTheInstallFolderIsCalled) {
  // Names with a Shift-JIS form and names the engine sees only through a stand-in.
  for (std::string name : {"game two", "ゲーム", "café", "Zoë ゲーム 游戏"}) {
    SCOPED_TRACE(name);
    root_.Write(name + "/zt_cv.zlk", BuildFolderArchive({{"V_NAR01.ogg", kStored}}));
    root_.Write(name + "/data/zt_jpg.zlk", BuildFolderArchive({{"F1.JPG", kPacked}}));
    ASSERT_EQ(chdir((root_.Path() / name).c_str()), 0);
    // Restarted after each chdir, so the layer takes the new folder as the install folder.
    StartArchiveFileLayer();
    EXPECT_EQ(Slurp("zt_cv\\V_NAR01.ogg"), kStored);
    EXPECT_EQ(Slurp("DATA\\zt_jpg\\f1.jpg"), kPacked);
  }
}

TEST_F(ArchiveFileLayer, MembersAreFoundWhateverTheCodePageOfTheirNames) {
  // In UTF-16 and UTF-32 "ぜ" holds the byte of "\" and "ち" the byte of "a": neither may split a
  // name or be upper-cased (that would make "ち" into "ぁ").
  for (uint32_t code_page : {932u, 65001u, 1200u, 1201u, 32766u, 32767u}) {
    SCOPED_TRACE(code_page);
    auto name = [code_page](std::string_view utf8) {
      // Member names are written in the archive's own charset, converted from the Shift-JIS form;
      // a failed conversion gives an empty name.
      return ConvertText(Sjis(utf8), "CP932", ArchiveCodePageCharset(code_page)).value_or("");
    };
    FolderArchiveWriterOptions options;
    options.code_page = code_page;
    std::string folder = "zt_cv" + std::to_string(code_page);
    // One member uses "\" as its separator and the other "/"; both must resolve.
    WriteArchive(folder + ".zlk", {{name("声\\ぜち.ogg"), "chi"}, {name("声/ぜぁ.ogg"), "small a"}},
                 options);
    // The upper-case "OGG" still matches, while "ち" stays distinct from "ぁ".
    EXPECT_EQ(Slurp(folder + Sjis("\\声\\ぜち.OGG")), "chi");
    EXPECT_EQ(Slurp(folder + Sjis("/声/ぜぁ.ogg")), "small a");
  }
}

TEST_F(ArchiveFileLayer, FoldersAboveTheInstallFolderAreNeverProbed) {
  auto bytes = BuildFolderArchive({{"zt_cv\\a.ogg", "from above"}, {"a.ogg", "from above"}});
  Write("zt_cv/a.ogg", "plain");
  // Archives beside the install folder, one named after it, stand in for nothing.
  root_.Write("game.zlk", bytes);
  root_.Write("zt_cv.zlk", bytes);
  EXPECT_EQ(Slurp("zt_cv/a.ogg"), "plain");
  // Going up to the root finds only the archive there, which is not used, and no zt_cv folder on
  // disk, so the open fails.
  EXPECT_EQ(Slurp("../zt_cv/a.ogg"), "<fail>");
  // The same holds for the absolute path above the install folder.
  EXPECT_EQ(Slurp((root_.Path() / "zt_cv" / "a.ogg").string()), "<fail>");
}

TEST_F(ArchiveFileLayer, AFileThatIsNoArchiveLeavesTheFolderPlain) {
  Write("zt_se.zlk", "not an archive at all");
  Write("zt_se/a.wav", "plain wave");
  // A zlk file that does not parse as an archive is ignored and the plain folder is read.
  EXPECT_EQ(Slurp("zt_se/a.wav"), "plain wave");
}

TEST_F(ArchiveFileLayer, TheExtensionFallsBackToDxa) {
  WriteArchive("zt_se.dxa", {{"a.wav", "in dxa"}});
  WriteArchive("zt_se.zlk", {{"a.wav", "in zlk"}});
  WriteArchive("zt_se.xyz", {{"a.wav", "in xyz"}});
  struct Case {
    std::string extension;
    std::string expected;
  };
  // "ZLK" matches the lower-case zt_se.zlk; an empty extension and one 64 characters long both
  // fall back to .dxa; "xyz" picks zt_se.xyz.
  for (const Case& c : {Case{"ZLK", "in zlk"},
                        {"", "in dxa"},
                        {std::string(64, 'x'), "in dxa"},
                        {"xyz", "in xyz"}}) {
    SetDXArchiveExtension(c.extension);
    EXPECT_EQ(Slurp("zt_se/a.wav"), c.expected) << c.extension;
  }
}

TEST_F(ArchiveFileLayer, ArchivesOpenWithTheKeyStringSet) {
  FolderArchiveWriterOptions keyed;
  keyed.key_string = "title key";
  WriteArchive("zt_cv.zlk", {{"a.ogg", "keyed"}}, keyed);
  // Without the key string the keyed archive does not open, and no plain folder exists to take its
  // place.
  EXPECT_EQ(Slurp("zt_cv/a.ogg"), "<fail>");
  SetDXArchiveKeyString("title key");
  EXPECT_EQ(Slurp("zt_cv/a.ogg"), "keyed");
}

// The parameter sets whether members are packed, so every seek rule is checked for stored and
// packed data alike.
class ArchiveMemberSeeking : public ArchiveFileLayer, public testing::WithParamInterface<bool> {};

TEST_P(ArchiveMemberSeeking, FollowsTheEndAndSeekRules) {
  FolderArchiveWriterOptions options;
  options.pack = GetParam();
  std::string data = RepetitiveText(1000);
  WriteArchive("zt_cv.zlk", {{"a.ogg", data}}, options);
  uint32_t handle = ArchiveFileOpen("zt_cv/a.ogg");
  ASSERT_NE(handle, 0u);
  char buffer[2000];

  // Whence 0, 1 and 2 are from the start, the current position and the end, as in fseek; 1000 - 10
  // gives 990.
  EXPECT_EQ(ArchiveFileSeek(handle, -10, 2), 0);
  EXPECT_EQ(ArchiveFileTell(handle), 990);
  // The 10 remaining bytes hold two whole 4-byte elements, so 2 is returned, yet all 10 bytes
  // reach the buffer.
  EXPECT_EQ(ArchiveFileRead(buffer, 4, 10, handle), 2u);  // 10 bytes: two whole elements
  EXPECT_EQ(std::string(buffer, 10), data.substr(990));
  EXPECT_EQ(ArchiveFileEof(handle), 0);  // the end flag waits for a read at the end
  EXPECT_EQ(ArchiveFileRead(buffer, 1, 1, handle), 0u);
  EXPECT_EQ(ArchiveFileEof(handle), -1);
  // Any successful seek, even by 0, clears the end flag.
  EXPECT_EQ(ArchiveFileSeek(handle, 0, 1), 0);
  EXPECT_EQ(ArchiveFileEof(handle), 0);

  // Positions are clamped to the member: 10 past the end gives 1000 and 5000 back gives 0, and
  // INT64_MAX and INT64_MIN clamp the same way without overflowing; an unknown whence of 3 fails
  // with -1.
  EXPECT_EQ(ArchiveFileSeek(handle, 10, 2), 0);
  EXPECT_EQ(ArchiveFileTell(handle), 1000);
  EXPECT_EQ(ArchiveFileSeek(handle, -5000, 1), 0);
  EXPECT_EQ(ArchiveFileTell(handle), 0);
  EXPECT_EQ(ArchiveFileSeek(handle, INT64_MAX, 1), 0);
  EXPECT_EQ(ArchiveFileTell(handle), 1000);
  EXPECT_EQ(ArchiveFileSeek(handle, INT64_MIN, 2), 0);
  EXPECT_EQ(ArchiveFileTell(handle), 0);
  EXPECT_EQ(ArchiveFileSeek(handle, 1, 3), -1);

  EXPECT_EQ(ArchiveFileSeek(handle, 500, 0), 0);
  // An element size of 0 reads nothing.
  EXPECT_EQ(ArchiveFileRead(buffer, 0, 10, handle), 0u);
  // From 500, only the last 500 bytes remain, though the buffer holds 2000.
  EXPECT_EQ(ArchiveFileRead(buffer, 1, sizeof buffer, handle), 500u);
  EXPECT_EQ(std::string(buffer, 500), data.substr(500));
  // A size times count that overflows must read nothing.
  EXPECT_EQ(ArchiveFileRead(buffer, SIZE_MAX, SIZE_MAX, handle), 0u);
  // 1 for a handle that is open.
  EXPECT_EQ(ArchiveFileIdleCheck(handle), 1);
  EXPECT_EQ(ArchiveFileClose(handle), 0);
}

INSTANTIATE_TEST_SUITE_P(StoredAndPacked, ArchiveMemberSeeking, testing::Bool());

// Stored members lie side by side in the archive file: each read through the layer, in chunks
// and after seeks to either end, gives its own bytes and none of its neighbours', unscrambled
// from the key positions of every layout.
TEST_F(ArchiveFileLayer, StoredMembersStreamWithinTheirBounds) {
  const std::vector<std::pair<std::string, std::string>> members = {
      {"A.MPG", RandomBytes(7001, 4)}, {"B.MPG", RandomBytes(5003, 5)}, {"C.MPG", "xyz"}};
  // Each layout version is written with a key string, and the layer is given the same string, so
  // every member is read unscrambled.
  for (uint16_t version : {1, 4, 5, 6}) {
    SCOPED_TRACE(version);
    FolderArchiveWriterOptions options;
    options.version = version;
    options.key_string = "scene key";
    SetDXArchiveKeyString("scene key");
    std::string folder = "zt_v" + std::to_string(version);
    WriteArchive(folder + ".zlk", members, options);
    for (const auto& [name, data] : members) {
      SCOPED_TRACE(name);
      uint32_t handle = ArchiveFileOpen((folder + "/" + name).c_str());
      ASSERT_NE(handle, 0u);
      std::string read;
      char chunk[1000];
      // Reads in 997-byte pieces until the member ends; the read must stop at the member's own
      // end, not run into the next member.
      for (size_t got; (got = ArchiveFileRead(chunk, 1, 997, handle)) > 0;) read.append(chunk, got);
      EXPECT_EQ(read, data);
      int64_t size = static_cast<int64_t>(data.size());
      // Reads from the start, the last byte and the middle: for "xyz" these are 0, 2 and 1, each
      // giving only the rest of that member.
      for (int64_t at : {int64_t{0}, size - 1, size / 2}) {
        ASSERT_EQ(ArchiveFileSeek(handle, at, 0), 0);
        size_t got = ArchiveFileRead(chunk, 1, sizeof chunk, handle);
        EXPECT_EQ(std::string(chunk, got), data.substr(static_cast<size_t>(at), sizeof chunk));
      }
      EXPECT_EQ(ArchiveFileClose(handle), 0);
    }
  }
}

// The last member's recorded size set to reach exactly the archive's end opens; one byte more
// would read past it and the member is refused.
TEST_F(ArchiveFileLayer, AStoredMemberRunningPastTheArchivesEndIsRefused) {
  // Version 4 keys member data by file offset, so the bytes read stay checkable at any size.
  FolderArchiveWriterOptions options;
  options.version = 4;
  options.pack = false;
  auto bytes = BuildFolderArchive({{"a.mpg", "first"}, {"b.mpg", "second"}}, options);
  ASSERT_FALSE(bytes.empty());
  // Unscrambles a copy of the 28-byte header with the key made from the empty key string, matching
  // the archive built here without a key string.
  std::vector<uint8_t> header(bytes.begin(), bytes.begin() + 28);
  ApplyFolderArchiveKey(header, 0, MakeFolderArchiveKey(""));
  // Little-endian 32-bit read.
  auto u32 = [](const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24; };
  uint32_t data_start = u32(&header[8]);
  // File entries are 44 bytes, the root's first; b.mpg's data follows a.mpg's.
  size_t size_field = u32(&header[12]) + u32(&header[16]) + 2 * 44 + 36;
  // Bytes from the start of b.mpg's data, after the 5 bytes of "first", to the archive's end.
  uint32_t to_end = static_cast<uint32_t>(bytes.size()) - data_start - 5;
  for (uint32_t size : {to_end, to_end + 1}) {
    SCOPED_TRACE(size);
    // Scrambling is an exclusive-or: flipping the stored bits flips the plain ones alike.
    std::vector<uint8_t> damaged = bytes;
    // The recorded size of b.mpg is 6; flipping each byte by 6 ^ size turns it into `size`: for
    // size 100, 6 ^ 100 = 98 and 6 ^ 98 = 100.
    for (int i = 0; i < 4; ++i) damaged[size_field + i] ^= ((6 ^ size) >> (8 * i)) & 0xFF;
    std::string folder = "zt_" + std::to_string(size);
    root_.Write("game/" + folder + ".zlk", damaged);
    std::string read = Slurp(folder + "/b.mpg");
    if (size == to_end) {
      // At the exact limit the whole span opens: "second" followed by the rest of the archive's
      // bytes.
      EXPECT_EQ(read.size(), size);
      EXPECT_EQ(read.substr(0, 6), "second");
    } else {
      EXPECT_EQ(read, "<fail>");
    }
    // Damage to b.mpg's entry leaves a.mpg readable.
    EXPECT_EQ(Slurp(folder + "/a.mpg"), "first");
  }
}

// A movie packed into an archive is stored as it is, and plays from the archive file.
TEST_F(ArchiveFileLayer, AMovieIsStoredAndPlaysFromTheArchive) {
  // Skipped rather than failed when ffmpeg is not installed.
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is missing: run scripts/setup.sh";
  std::filesystem::path movie = SharedGreyMovie(ZOLT_BINARY_DIR, 2.0);
  ASSERT_FALSE(movie.empty());
  std::ifstream in(movie, std::ios::binary);
  WriteArchive("zt_anim.zlk", {{"OP.MPG", std::string(std::istreambuf_iterator<char>(in), {})}});
  FolderArchive archive;
  ASSERT_EQ(OpenFolderArchive(archive, (install_ / "zt_anim.zlk").string()), 0);
  auto entry = FindArchiveEntry(archive, "OP.MPG");
  ASSERT_TRUE(entry);
  // A stored member has no packed size.
  EXPECT_FALSE(entry->packed_size) << "a movie is stored, not packed";

  int graph = LoadGraph("zt_anim\\OP.MPG");
  ASSERT_NE(graph, -1);
  ASSERT_EQ(PlayMovieToGraph(graph), 0);
  // Pictures start 11 ms in, one every 40 ms, a grey step apart.
  Sleep(1030);
  RefreshMovieGraph(graph);
  const GraphRecord* record = FindGraph(graph);
  ASSERT_TRUE(record);
  // The centre pixel of a 320-wide picture, at row 120, column 160.
  uint32_t centre = record->surface.pixels[120 * 320 + 160];
  // After 1030 ms the picture shown is number (1030 - 11) / 40 = 25; its low byte must be within 2
  // of that step's grey.
  EXPECT_NEAR(static_cast<int>(centre & 0xFF), MovieGrey((1030 - 11) / 40), 2);
  EXPECT_EQ(DeleteGraph(graph), 0);
}

TEST_F(ArchiveFileLayer, HandlesThatNameNoOpenFileFail) {
  Write("plain.bin", "x");
  uint32_t handle = ArchiveFileOpen("plain.bin");
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(ArchiveFileClose(handle), 0);
  // The next open takes the freed record but not the closed handle.
  uint32_t next = ArchiveFileOpen("plain.bin");
  ASSERT_NE(next, 0u);
  // Handles are not reused, so a stale handle cannot reach a new file.
  EXPECT_NE(next, handle);
  char byte;
  // A closed handle, 0 and two handles never issued must each fail every call: -1, or 0 bytes
  // read.
  for (uint32_t bad : {handle, 0u, 0xF0000000u | 40000u, 0x00000001u}) {
    EXPECT_EQ(ArchiveFileClose(bad), -1);
    EXPECT_EQ(ArchiveFileTell(bad), -1);
    EXPECT_EQ(ArchiveFileSeek(bad, 0, 0), -1);
    EXPECT_EQ(ArchiveFileRead(&byte, 1, 1, bad), 0u);
    EXPECT_EQ(ArchiveFileEof(bad), -1);
    EXPECT_EQ(ArchiveFileIdleCheck(bad), -1);
  }
  // The failed calls on the stale handle left the new handle working.
  EXPECT_EQ(ArchiveFileRead(&byte, 1, 1, next), 1u);
  EXPECT_EQ(ArchiveFileClose(next), 0);
}

TEST_F(ArchiveFileLayer, AtMost32768FilesAreOpenAtOnce) {
  WriteArchive("zt_se.zlk", {{"a.wav", "abc"}});
  Write("plain.bin", "x");
  std::vector<uint32_t> handles;
  // Archive members count toward the limit of open files.
  for (size_t i = 0; i < kMaxOpenArchiveFiles; ++i) {
    handles.push_back(ArchiveFileOpen("zt_se/a.wav"));
    ASSERT_NE(handles.back(), 0u) << i;
  }
  EXPECT_EQ(ArchiveFileOpen("zt_se/a.wav"), 0u);
  // At the limit, a plain file cannot be opened either.
  EXPECT_EQ(ArchiveFileOpen("plain.bin"), 0u);
  uint32_t freed = handles[1234];
  ASSERT_EQ(ArchiveFileClose(freed), 0);
  // Closing one handle frees exactly one record, which a plain file then takes.
  uint32_t reopened = ArchiveFileOpen("plain.bin");
  EXPECT_NE(reopened, 0u);
  EXPECT_NE(reopened, freed);  // the freed record, under a new handle
  // The table is full again, so the next open fails.
  EXPECT_EQ(ArchiveFileOpen("zt_se/a.wav"), 0u);
  handles[1234] = reopened;
  for (uint32_t handle : handles) ASSERT_EQ(ArchiveFileClose(handle), 0);
}

TEST_F(ArchiveFileLayer, CachedArchivesStayOpenUntilAPurgeFindsThemUnused) {
  WriteArchive("zt_cv.zlk", {{"a.ogg", "first"}});
  uint32_t held = ArchiveFileOpen("zt_cv/a.ogg");
  ASSERT_NE(held, 0u);
  // Replace the archive file; the cache still reads the one it opened.
  auto second = BuildFolderArchive({{"a.ogg", "second"}});
  auto replacement = root_.Write("new.zlk", second);
  std::filesystem::rename(replacement, install_ / "zt_cv.zlk");
  // The cache still reads the archive it opened, though the file on disk was replaced.
  EXPECT_EQ(Slurp("zt_cv/a.ogg"), "first");
  // The purge drops only archives with no open handle, and `held` still uses this one.
  PurgeFolderArchives();  // still in use by `held`
  EXPECT_EQ(Slurp("zt_cv/a.ogg"), "first");
  char buffer[8];
  EXPECT_EQ(ArchiveFileRead(buffer, 1, sizeof buffer, held), 5u);
  ASSERT_EQ(ArchiveFileClose(held), 0);
  PurgeFolderArchives();
  // With no handle left, the purge drops the archive and the next open reads the new file.
  EXPECT_EQ(Slurp("zt_cv/a.ogg"), "second");
}

TEST_F(ArchiveFileLayer, LoadersReadMembersThroughTheInstalledTable) {
  WriteArchive("zt_pg.zlk", {{"bg.png", kPacked}});
  std::vector<uint8_t> bytes;
  // ReadWholeFile goes through the file op table the layer installs, so archive members reach it
  // like plain files.
  ASSERT_TRUE(ReadWholeFile("zt_pg\\bg.png", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), kPacked);
}

// Decoders may read on their own threads: reads of one archive through several handles at once,
// while other threads open and close files.
TEST_F(ArchiveFileLayer, ThreadsReadOneArchiveAtOnce) {
  std::vector<std::pair<std::string, std::string>> members;
  for (int i = 0; i < 8; ++i) {
    // Odd members are random bytes and even ones repetitive text, of different lengths.
    members.emplace_back("m" + std::to_string(i) + ".bin",
                         i % 2 ? RandomBytes(20000 + i, i) : RepetitiveText(30000 + i));
  }
  WriteArchive("zt_cv.zlk", members);
  std::vector<std::thread> threads;
  // Counted atomically because every thread adds to it.
  std::atomic<int> failures = 0;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      // Seeded by the thread number, so each thread's reads repeat from run to run.
      std::mt19937 random(t);
      for (int round = 0; round < 20; ++round) {
        // Each thread starts at a different member and moves one member per round, so threads read
        // different members at the same time.
        const auto& [name, data] = members[(t + round) % members.size()];
        uint32_t handle = ArchiveFileOpen(("zt_cv/" + name).c_str());
        if (handle == 0) {
          ++failures;
          continue;
        }
        for (int read = 0; read < 20; ++read) {
          size_t at = random() % data.size();
          // Up to 2999 bytes from a random position; near the end the read must return only what
          // is left.
          size_t length = random() % 3000;
          char buffer[3000];
          ArchiveFileSeek(handle, static_cast<int64_t>(at), 0);
          size_t got = ArchiveFileRead(buffer, 1, length, handle);
          // For example, reading 3000 bytes from 100 bytes before the end must give exactly those
          // 100 bytes.
          if (got != std::min(length, data.size() - at) ||
              std::string_view(buffer, got) != std::string_view(data).substr(at, got))
            ++failures;
        }
        ArchiveFileClose(handle);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
}
