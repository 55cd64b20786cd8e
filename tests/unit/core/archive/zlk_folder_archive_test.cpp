/*
 * Runs the zlk command-line tool from ZOLT_BINARY_DIR, through std::system or RunTool, and checks
 * its archives by opening them with the library reader. The tests cover pack-folder, list and
 * extract round trips, the choice between storing and packing by content, failure that leaves no
 * partial archive, symlink handling, extraction that must stay inside its folder, and the
 * per-archive check that each file can be found by the engine's lookup. RunTool captures output
 * and exit status, while Zlk discards stderr and is only compared with zero.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "core/archive/folder_archive.h"
#include "core/archive/folder_archive_writer.h"
#include "sample_bytes.h"
#include "temp_dir.h"
#include "tool_run.h"

namespace fs = std::filesystem;

namespace {

int Zlk(const std::string& arguments) {
  // std::system returns a wait status rather than the exit code, which is why callers only test
  // for zero.
  std::string command = std::string(ZOLT_BINARY_DIR) + "/zlk " + arguments + " 2>/dev/null";
  return std::system(command.c_str());
}

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadMember(const FolderArchive& archive, std::string_view path) {
  auto entry = FindArchiveEntry(archive, path);
  std::vector<uint8_t> bytes;
  if (!entry || !ReadFolderArchiveMember(archive, *entry, bytes)) return "<none>";
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(ZlkFolderArchive, PackListAndExtractRoundTrip) {
  TempDir dir;
  const std::string voice = RepetitiveText(30000);
  const std::string noise = RandomBytes(4000, 9);
  dir.Write("title/data/ボイス/声.ogg", voice);
  dir.Write("title/data/Noise.BIN", noise);
  fs::create_directories(dir.Path() / "title/data/empty");
  fs::path archive_path = dir.Path() / "title/data.zlk";

  ASSERT_EQ(
      Zlk("pack-folder " + (dir.Path() / "title/data").string() + " " + archive_path.string()), 0);
  FolderArchive archive;
  ASSERT_EQ(OpenFolderArchive(archive, archive_path.string()), 0);
  // pack-folder writes version 5 archives.
  EXPECT_EQ(archive.version, 5);
  // The lookup uses the Shift-JIS form, so the packer stored the on-disk name in that encoding.
  // list prints it back as it was on disk.
  EXPECT_EQ(ReadMember(archive, Sjis("ボイス\\声.OGG")), voice);
  EXPECT_EQ(ReadMember(archive, "noise.bin"), noise);
  // A successful pack leaves no ".part" file beside the archive.
  EXPECT_FALSE(fs::exists(archive_path.string() + ".part"));

  fs::path listing = dir.Path() / "listing.txt";
  ASSERT_EQ(Zlk("list " + archive_path.string() + " > " + listing.string()), 0);
  std::string text = FileText(listing);
  EXPECT_NE(text.find("folder archive version 5"), std::string::npos) << text;
  // Rows are the size, two spaces and the stored name with its original case. The sizes are
  // right-aligned, hence the space before 4000.
  EXPECT_NE(text.find("30000  ボイス\\声.ogg\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" 4000  Noise.BIN\n"), std::string::npos) << text;

  fs::path out = dir.Path() / "out";
  ASSERT_EQ(Zlk("extract " + archive_path.string() + " " + out.string()), 0);
  // Extraction recreates the subfolders.
  EXPECT_EQ(FileText(out / "ボイス/声.ogg"), voice);
  EXPECT_EQ(FileText(out / "Noise.BIN"), noise);
}

// Members already compressed are stored, known by their first bytes whatever their names; the
// others are packed when that makes them smaller. Every body here would pack well.
TEST(ZlkFolderArchive, StoresWhatIsCompressedAlreadyAndPacksTheRest) {
  // The names show that the head alone decides: photo.dat is stored and notes.png is packed. The
  // bad_rate and bad_tag heads start like MP3 data but are still packed, so the check goes past
  // the first bytes.
  const struct {
    const char* name;
    std::string head;
    bool stored;
  } cases[] = {
      {"a.png", "\x89PNG\r\n\x1A\n", true},
      {"photo.dat", "\xFF\xD8\xFF\xE0", true},
      {"voice.ogg", "OggS", true},
      {"OP.MPG", std::string("\0\0\1\xBA", 4), true},
      {"video.m1v", std::string("\0\0\1\xB3", 4), true},
      {"tagged.mp3", std::string("ID3\4\0\0\0\0\x12\x7F", 10), true},
      {"bare.mp3", "\xFF\xFB\x90\x44", true},
      {"notes.png", "not a picture", false},
      {"tone.wav", std::string("RIFF\x24\x10\0\0WAVEfmt ", 16), false},
      {"bad_rate.mp3", std::string("\xFF\xE2\xF0\0", 4), false},
      {"bad_tag.mp3", std::string("ID3\x09\0\0\0\0\0\0", 10), false},
  };
  TempDir dir;
  for (const auto& c : cases)
    dir.Write(std::string("in/") + c.name, c.head + RepetitiveText(20000));
  fs::path archive_path = dir.Path() / "out.zlk";
  ASSERT_EQ(Zlk("pack-folder " + (dir.Path() / "in").string() + " " + archive_path.string()), 0);
  FolderArchive archive;
  ASSERT_EQ(OpenFolderArchive(archive, archive_path.string()), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto entry = FindArchiveEntry(archive, c.name);
    ASSERT_TRUE(entry);
    // A missing packed_size means the member was stored.
    EXPECT_EQ(!entry->packed_size, c.stored);
    EXPECT_EQ(ReadMember(archive, c.name), c.head + RepetitiveText(20000));
  }
}

TEST(ZlkFolderArchive, PackingFailsCleanlyAndKeepsAnOlderArchive) {
  TempDir dir;
  // Stands in the output path, to show a failed pack leaves it untouched.
  dir.Write("old.zlk", "older archive");
  EXPECT_NE(Zlk("pack-folder " + (dir.Path() / "missing").string() + " " +
                (dir.Path() / "old.zlk").string()),
            0);
  EXPECT_EQ(FileText(dir.Path() / "old.zlk"), "older archive");
  // Missing arguments fail, and so does listing a file that is not an archive.
  EXPECT_NE(Zlk("pack-folder"), 0);
  EXPECT_NE(Zlk("list " + (dir.Path() / "old.zlk").string()), 0);
}

TEST(ZlkFolderArchive, PackingFollowsOnlyLinksToFilesInsideTheFolder) {
  TempDir dir;
  dir.Write("secret.txt", "outside");
  dir.Write("outside/file.txt", "outside");
  dir.Write("title/data/a.wav", "inside");
  fs::path folder = dir.Path() / "title/data";
  fs::path archive_path = dir.Path() / "data.zlk";
  // A relative link to a file inside the folder is packed under the link's name with the target's
  // content.
  fs::create_symlink("a.wav", folder / "b.wav");
  ASSERT_EQ(Zlk("pack-folder " + folder.string() + " " + archive_path.string()), 0);
  FolderArchive archive;
  ASSERT_EQ(OpenFolderArchive(archive, archive_path.string()), 0);
  EXPECT_EQ(ReadMember(archive, "b.wav"), "inside");

  // Every other kind of link fails the pack and leaves no archive, including a link back to the
  // folder itself.
  const std::pair<const char*, fs::path> links[] = {
      {"a link to a file outside", dir.Path() / "secret.txt"},
      {"a link to a folder outside", dir.Path() / "outside"},
      {"a link to a folder inside", folder},
      {"a dangling link", dir.Path() / "gone"},
  };
  for (const auto& [what, target] : links) {
    SCOPED_TRACE(what);
    // The archive from the earlier successful pack is removed, so the exists check reflects only
    // this run.
    fs::remove(archive_path);
    fs::create_symlink(target, folder / "link");
    EXPECT_NE(Zlk("pack-folder " + folder.string() + " " + archive_path.string()), 0);
    EXPECT_FALSE(fs::exists(archive_path));
    fs::remove(folder / "link");
  }
}

TEST(ZlkFolderArchive, ExtractRefusesNamesThatLeaveTheFolder) {
  TempDir dir;
  auto bytes = BuildFolderArchive({{"ok.txt", "fine"},
                                   {"..\\up.txt", "evil"},
                                   {"C:\\drive.txt", "evil"},
                                   {"Xroot.txt", "evil"}},
                                  [] {
                                    FolderArchiveWriterOptions options;
                                    options.version = 4;
                                    return options;
                                  }());
  fs::path archive_path = dir.Write("evil.zlk", bytes);
  // Make the stored name "Xroot.txt" read "/root.txt": with version 4 the table is keyed by file
  // offset, so flipping a stored bit flips the same bit of the plain name.
  FolderArchive archive;
  ASSERT_EQ(OpenFolderArchive(archive, archive_path.string()), 0);
  // table_block holds the table as read and table_block_start is where it sits in the file. XOR of
  // 'X' ^ '/' on that file byte turns the plain 'X' into '/'.
  std::string block(archive.table_block.begin(), archive.table_block.end());
  size_t at = block.find("Xroot.txt");
  ASSERT_NE(at, std::string::npos);
  bytes[archive.table_block_start + at] ^= 'X' ^ '/';
  dir.Write("evil.zlk", bytes);

  fs::path out = dir.Path() / "a/b";
  // The extract fails as a whole but still writes the harmless member. The scan then checks that
  // no "evil" body landed anywhere under the temp folder.
  EXPECT_NE(Zlk("extract " + archive_path.string() + " " + out.string()), 0);
  EXPECT_EQ(FileText(out / "ok.txt"), "fine");
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.Path())) {
    if (entry.is_regular_file()) {
      EXPECT_NE(FileText(entry), "evil") << entry.path();
    }
  }
  EXPECT_FALSE(fs::exists("/root.txt"));
}

// The engine looks a voice up as NAME.ogg: one made as WAV would never be found, so it is refused
// with the way to convert it and nothing is written; the converted one packs.
TEST(ZlkFolderArchive, AVoiceTheEngineWouldNotFindIsRefusedWithAWayToConvertIt) {
  TempDir dir;
  dir.Write("voices/V_NAR01.wav", "RIFF");
  // The message names the WAV file and gives the oggenc command to convert it. Status 1 comes with
  // no archive and no ".part" file.
  ToolRun run = RunTool(dir.Path(), ZOLT_BINARY_DIR "/zlk", "pack-folder voices zt_cv.zlk");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output,
            "zlk: voices/V_NAR01.wav: zt_cv.zlk holds voices, found only as Ogg Vorbis files "
            "named NAME.ogg; oggenc -q 4 voices/V_NAR01.wav gives voices/V_NAR01.ogg to pack in "
            "its place\n");
  EXPECT_FALSE(fs::exists(dir.Path() / "zt_cv.zlk"));
  EXPECT_FALSE(fs::exists(dir.Path() / "zt_cv.zlk.part"));

  fs::remove(dir.Path() / "voices/V_NAR01.wav");
  dir.Write("voices/V_NAR01.ogg", "OggS");
  ASSERT_EQ(RunTool(dir.Path(), ZOLT_BINARY_DIR "/zlk", "pack-folder voices zt_cv.zlk").status, 0);
  FolderArchive archive;
  ASSERT_EQ(OpenFolderArchive(archive, (dir.Path() / "zt_cv.zlk").string()), 0);
  EXPECT_EQ(ReadMember(archive, "V_NAR01.OGG"), "OggS");
}

// Each folder archive the engine reads takes the files its lookup finds, and every other file is
// named; archives of other names take any file.
TEST(ZlkFolderArchive, EachFolderTakesTheFilesItsLookupFinds) {
  // Traced cases: zt_cv takes .ogg files in any case and in subfolders but refuses a bare ".ogg"
  // name. zt_jpg accepts X1 and 11 yet refuses A0, 1 and C000. zt_cv1, zt_se4 and voices.zlk
  // accept a WAV file.
  const struct {
    const char* archive;
    std::vector<std::string> found;
    std::vector<std::string> unfound;
  } cases[] = {
      {"zt_cv.zlk", {"sub/V01.OGG"}, {".ogg", "V01.wav"}},
      {"zt_cv10.zlk", {"V01.ogg"}, {"V02.mp3"}},
      {"zt_se3.zlk", {"S01.ogg", "S02.Mp3", "効果/あ.mp3"}, {"S03.wav"}},
      {"ZT_PG2.ZLK", {"P01.PNG"}, {"P02.jpg"}},
      {"zt_anim.zlk", {"OP.mpg"}, {"ED.mp4"}},
      {"zt_jpg.zlk",
       {"X1.JPG", "Y00010.jpg", "Z000001.JPG", "11.JPG"},
       {"A0.JPG", "B.JPG", "1.JPG", "C000.JPG", "D1.png"}},
      {"zt_se4.zlk", {"S01.wav"}, {}},
      {"zt_cv1.zlk", {"V01.wav"}, {}},
      {"voices.zlk", {"V01.wav"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    TempDir dir;
    std::set<std::string> expected;
    for (const std::string& file : c.found) dir.Write("in/" + file, "x");
    for (const std::string& file : c.unfound) {
      dir.Write("in/" + file, "x");
      expected.insert("in/" + file);
    }
    ToolRun run =
        RunTool(dir.Path(), ZOLT_BINARY_DIR "/zlk", std::string("pack-folder in ") + c.archive);
    std::set<std::string> named;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
      // Each complaint reads "zlk: PATH: ...", and the path is the text between that prefix and
      // the next ": ".
      named.insert(line.substr(5, line.find(": ", 5) - 5));  // after "zlk: "
    }
    EXPECT_EQ(named, expected) << run.output;
    // The pack succeeds and writes the archive only when every file is one its lookup finds.
    EXPECT_EQ(run.status == 0, c.unfound.empty());
    EXPECT_EQ(fs::exists(dir.Path() / c.archive), c.unfound.empty());
  }
}
