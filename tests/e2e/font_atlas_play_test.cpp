// The message font atlas as a player meets it: the first run of a title renders its glyphs as the
// page first draws them and leaves "_FONTSET.ZLK" at the shut-down; the next run maps that file
// and shows the same page pixel for pixel, leaving the file as it found it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "e2e_title.h"

namespace {

namespace fs = std::filesystem;

constexpr int kHeaderSize = 128;
constexpr int kFaceNameSize = 120;
constexpr uintmax_t kSlots = 24768;

struct FileStamp {
  ino_t inode = 0;
  timespec modified{};
};

FileStamp Stamp(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return {info.st_ino, info.st_mtim};
}

class FontAtlasPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    title_.WriteConfig(
        "game_name = atlas\n"
        "window_title = atlas\n"
        "registry_key = ZoltAtlasE2e\n"
        "registry_section = Title\n"
        "screen_size_preset = 0\n"
        "base_font_size = 20\n");
    // Kana from the hiragana cache, katakana and kanji from their own slots, single-byte text,
    // a symbol and a wrapped second line.
    title_.AddSource("_start",
                     "漢字とかな、カタカナ。ASCII 123 ◆記号も一緒に並べて行の終わりで折り返す。\n");
    title_.PackScripts();
  }

  // Plays the page until it stands whole and shoots it.
  std::string PlayAndShoot(const std::string& shot) {
    fs::path path = title_.Folder().parent_path() / shot;
    ProcessRun run = title_.Play({"--headless", "--frames", "70", "--shot", "60:" + path.string()});
    EXPECT_EQ(run.status, 0) << run.output;
    return ReadBytes(path);
  }
  static std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path FontSet() const { return title_.Folder() / "_FONTSET.ZLK"; }

  E2eTitle title_;
};

TEST_F(FontAtlasPlay, ColdAndWarmRunsShowTheSamePage) {
  ASSERT_FALSE(fs::exists(FontSet()));
  const std::string cold = PlayAndShoot("cold.png");
  ASSERT_FALSE(cold.empty());

  // The cold run's shut-down stored the atlas: the cell of a 20-pixel face (20 + 12 by 20 + 22),
  // the title's message face, and every slot of both planes.
  const std::string stored = ReadBytes(FontSet());
  ASSERT_GE(stored.size(), static_cast<size_t>(kHeaderSize));
  const int cell_width = static_cast<uint8_t>(stored[0]);
  const int cell_height = static_cast<uint8_t>(stored[1]);
  EXPECT_EQ(cell_width, 32);
  EXPECT_EQ(cell_height, 42);
  std::string face = stored.substr(2, kFaceNameSize);
  face.resize(face.find('\0'));
  EXPECT_EQ(face, Sjis("ＭＳ 明朝"));
  EXPECT_EQ(stored.size(), kHeaderSize + 2 * cell_width * cell_height * kSlots);
  size_t leftovers = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(title_.Folder())) {
    if (entry.path().filename().string().starts_with("_FONTSET.ZLK.")) ++leftovers;
  }
  EXPECT_EQ(leftovers, 0u) << "no temporary is left beside the file";

  const FileStamp before = Stamp(FontSet());
  const std::string warm = PlayAndShoot("warm.png");
  EXPECT_TRUE(cold == warm) << "the page drawn from the stored atlas differs";

  const FileStamp after = Stamp(FontSet());
  EXPECT_EQ(after.inode, before.inode) << "the file was replaced";
  EXPECT_EQ(after.modified.tv_sec, before.modified.tv_sec);
  EXPECT_EQ(after.modified.tv_nsec, before.modified.tv_nsec);
  EXPECT_TRUE(ReadBytes(FontSet()) == stored) << "the warm run changed the stored atlas";
}

// A glyph of the page damaged in the stored atlas is never drawn: the next run finds it as the
// page first draws it, shows the page as a run with a whole atlas does and stores the atlas again
// at its shut-down.
TEST_F(FontAtlasPlay, ADamagedStoredGlyphIsBuiltAgainNotDrawn) {
  const std::string cold = PlayAndShoot("cold.png");
  const std::string stored = ReadBytes(FontSet());
  ASSERT_GE(stored.size(), static_cast<size_t>(kHeaderSize));
  const size_t slot_bytes =
      2 * static_cast<size_t>(static_cast<uint8_t>(stored[0])) * static_cast<uint8_t>(stored[1]);
  ASSERT_EQ(stored.size(), kHeaderSize + slot_bytes * kSlots);
  // 漢's grey plane made solid.
  const size_t kanji_slot = 192 + (0x8A - 0x81) * 191 + (0xBF - 0x40);
  std::string damaged = stored;
  damaged.replace(kHeaderSize + kanji_slot * slot_bytes, slot_bytes / 2,
                  std::string(slot_bytes / 2, '\xFF'));
  std::ofstream(FontSet(), std::ios::binary | std::ios::trunc) << damaged;

  const std::string warm = PlayAndShoot("warm.png");
  EXPECT_TRUE(cold == warm) << "the damaged glyph was drawn";
  EXPECT_TRUE(ReadBytes(FontSet()) == stored) << "the atlas was not stored again whole";
}

// A run killed while it wrote the atlas, a save or the registry left its temporary; the next
// start removes those whose writer is gone and keeps one a running writer (this test) holds.
TEST_F(FontAtlasPlay, AStartRemovesTheTemporariesOfKilledRuns) {
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const std::string gone = std::to_string(child);
  const std::string running = std::to_string(getpid());
  const fs::path registry = title_.Work() / "config" / "zolt";
  const std::vector<fs::path> killed = {
      title_.Folder() / ("_FONTSET.ZLK." + gone + ".0"),
      title_.Folder() / ("_fontset.zlk." + gone + ".3"),
      title_.Folder() / "save" / ("save00.sav." + gone + ".1"),
      title_.Folder() / "save" / ("save49.sav.new." + gone + ".2"),
      registry / ("registry.ini." + gone + ".5"),
  };
  const std::vector<fs::path> live = {
      title_.Folder() / ("_FONTSET.ZLK." + running + ".0"),
      title_.Folder() / "save" / ("save00.sav." + running + ".1"),
      registry / ("registry.ini." + running + ".2"),
  };
  for (const auto& files : {killed, live}) {
    for (const fs::path& path : files) {
      fs::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
    }
  }
  ProcessRun run = title_.Play({"--headless", "--frames", "5"});
  ASSERT_EQ(run.status, 0) << run.output;
  for (const fs::path& path : killed) EXPECT_FALSE(fs::exists(path)) << path;
  for (const fs::path& path : live) EXPECT_TRUE(fs::exists(path)) << path;
}

}  // namespace
