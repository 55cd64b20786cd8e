/*
 * Drives the zlk tool's archive commands end to end in temporary folders: packing scripts,
 * pictures and music, then listing and extracting, and also its help and its error messages.
 * Script and music inputs are built in memory with the engine's own writers, WriteCompiledScript
 * and WriteWadyHeader. Pictures are written as PNG files, packed, then read back in this process
 * with LoadArchiveTables and LoadGraphic and compared byte for byte. The picture tests change the
 * process's current folder to the temporary one before loading, so the archive lookups that follow
 * resolve there.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "common/sjis.h"
#include "core/archive/archive_tables.h"
#include "core/archive/table_archive_writer.h"
#include "core/pictures/graphic_lookup.h"
#include "platform/image_file.h"
#include "platform/png_writer.h"
#include "platform/soft_image.h"
#include "script/compiler/compiled_script_writer.h"
#include "sound/wady_format.h"
#include "sound_fixtures.h"
#include "temp_dir.h"
#include "test_pictures.h"
#include "tool_run.h"

namespace {

// Runs zlk in `dir` with the arguments (already quoted as needed); stdout and stderr together.
ToolRun Zlk(const TempDir& dir, const std::string& arguments) {
  // Runs the zlk binary from the build folder as a child process with `dir` as its working folder,
  // so relative names in `arguments` resolve inside it.
  return RunTool(dir.Path(), ZOLT_BINARY_DIR "/zlk", arguments);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // An unopenable file yields an empty string rather than an error, and the comparisons that
  // follow then fail on it.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A compiled script of no code and one string.
std::string Compiled(uint16_t lines, std::string_view text) {
  CompiledScriptParts parts;
  // The code is the lone closing 0 byte; the line count and the string vary, so each packed
  // member's bytes differ.
  parts.code = {0};
  parts.strings = {std::string(text)};
  parts.source_lines = lines;
  std::vector<uint8_t> bytes = WriteCompiledScript(parts);
  return std::string(bytes.begin(), bytes.end());
}

TEST(ZlkTableArchives, PackListAndExtractScriptsPlainAndScrambled) {
  TempDir dir;
  dir.Write("src/_start.CMP", Compiled(3, "start code"));
  dir.Write("src/sub.CMP", Compiled(9, "sub code and strings"));
  // Both forms must round-trip. The same archive name is packed over in each pass, and the
  // extracted members must equal the inputs byte for byte.
  for (std::string flag : {"", "--scrambled "}) {
    SCOPED_TRACE(flag);
    ToolRun pack = Zlk(dir, "pack-scripts " + flag + "zt_scr.zlk src/_start.CMP src/sub.CMP");
    ASSERT_EQ(pack.status, 0) << pack.output;
    ToolRun list = Zlk(dir, "list zt_scr.zlk");
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.output.find(flag.empty() ? "ZTN0: scripts, 2 members"
                                            : "ZTE0: scripts, scrambled, 2 members"),
              std::string::npos)
        << list.output;
    // Member names are upper-cased and lose their .CMP extension. The listed sizes, 28 and 38,
    // differ by ten, as "start code" (10 characters) and "sub code and strings" (20) do.
    EXPECT_NE(list.output.find("        28  _START\n"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("        38  SUB\n"), std::string::npos) << list.output;
    ToolRun extract = Zlk(dir, "extract zt_scr.zlk out");
    EXPECT_EQ(extract.status, 0) << extract.output;
    EXPECT_EQ(ReadFile(dir.Path() / "out/_START"), Compiled(3, "start code"));
    EXPECT_EQ(ReadFile(dir.Path() / "out/SUB"), Compiled(9, "sub code and strings"));
  }
}

TEST(ZlkTableArchives, ExtractRefusesNamesThatLeaveTheFolder) {
  TempDir dir;
  // The first three names climb out of the folder or are absolute, in backslash, slash and
  // drive-letter forms. "ok" and "OK" collide once names are upper-cased. The last name is a
  // two-byte Shift-JIS character.
  dir.Write("g.zlk", WriteGraphicArchive({{"..\\up", {1}},
                                          {"/abs", {2}},
                                          {"c:x", {3}},
                                          {"ok", {4}},
                                          {"OK", {5}},
                                          {Sjis("ソ"), {6}}}));
  ToolRun run = Zlk(dir, "extract g.zlk out");
  // Refused members make the whole run fail with status 1, yet the acceptable members are still
  // written.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("..\\UP: refused"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("/ABS: refused"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("C:X: refused"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("OK: duplicate name, the first is kept"), std::string::npos);
  // Nothing escaped out/ into its parent folder.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "UP"));
  // Of the two colliding names, the first member's content, the byte 4, is kept rather than the 5.
  EXPECT_EQ(ReadFile(dir.Path() / "out/OK"), "\x04");
  // A trail byte 0x5C is not a separator.
  EXPECT_EQ(ReadFile(dir.Path() / "out/ソ"), "\x06");
}

// A music stream of `bytes` mono samples at 8000 Hz.
std::vector<uint8_t> Stream(size_t bytes) {
  WadyHeader header;
  header.channels = 1;
  header.rate = 8000;
  header.data_size = static_cast<uint32_t>(bytes);
  // The body that follows the header is `bytes` bytes of 0x80, so data_size matches what actually
  // follows it.
  std::vector<uint8_t> stream = WriteWadyHeader(header);
  stream.resize(stream.size() + bytes, 0x80);
  return stream;
}

TEST(ZlkTableArchives, PackMusicNamesTracksInOrderAndTakesOnlyStreams) {
  TempDir dir;
  dir.Write("a.wady", Stream(3));
  dir.Write("b.wady", Stream(4));
  dir.Write("c.wav", "RIFF....WAVE");
  ASSERT_EQ(Zlk(dir, "pack-music zt_bgm.zlk a.wady b.wady").status, 0);
  ToolRun list = Zlk(dir, "list zt_bgm.zlk");
  EXPECT_NE(list.output.find("ZTB1: music, 2 members"), std::string::npos) << list.output;
  // Members are named M01, M02, … in command-line order, whatever the input names. The listed
  // sizes are the header plus 3 and 4 data bytes, which puts the header at 48 bytes.
  EXPECT_NE(list.output.find("        51  M01\n        52  M02\n"), std::string::npos)
      << list.output;
  ToolRun wav = Zlk(dir, "pack-music zt_bgm2.zlk c.wav");
  EXPECT_EQ(wav.status, 1);
  EXPECT_NE(wav.output.find("c.wav: not a music stream"), std::string::npos);
  // A failed pack leaves no archive behind.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "zt_bgm2.zlk"));
}

TEST(ZlkTableArchives, PackMusicEncodesWavTracksWithTheirLoops) {
  TempDir dir;
  std::vector<int16_t> sine = SineWave(8000, 440, 16000, 8000);
  dir.Write("mono.wav", WavBytes(8000, 1, sine));
  dir.Write("stereo.wav", WavBytes(8000, 2, sine));
  dir.Write("ready.wady", Stream(10));
  ToolRun pack =
      Zlk(dir, "pack-music zt_bgm.zlk --loop 1000:6000 mono.wav ready.wady --loop 10:0 stereo.wav");
  ASSERT_EQ(pack.status, 0) << pack.output;
  ToolRun extract = Zlk(dir, "extract zt_bgm.zlk out");
  ASSERT_EQ(extract.status, 0) << extract.output;
  struct Expected {
    const char* name;
    uint16_t channels;
    uint32_t loop_start;
    uint32_t loop_end;
  };
  for (const Expected& e :
       {Expected{"M01", 1, 1000, 6000}, Expected{"M02", 1, 0, 0}, Expected{"M03", 2, 20, 0}}) {
    SCOPED_TRACE(e.name);
    std::string bytes = ReadFile(dir.Path() / "out" / e.name);
    std::string why;
    std::optional<WadyTrack> track =
        CheckWadyHeader(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                        bytes.size() - kWadyHeaderSize, &why);
    ASSERT_TRUE(track) << why;
    EXPECT_EQ(track->header.channels, e.channels);
    EXPECT_EQ(track->header.loop_start, e.loop_start);
    EXPECT_EQ(track->header.loop_end, e.loop_end);
  }
}

TEST(ZlkTableArchives, PackMusicRefusesWhatItCannotStoreAndWritesNothing) {
  TempDir dir;
  dir.Write("tone.wav", WavBytes(8000, 1, SineWave(8000, 440, 16000, 800)));
  std::vector<uint8_t> three = WavBytes(8000, 1, std::vector<int16_t>(300));
  // Byte 22 of a canonical 44-byte WAV header is the channel count, so this turns the file into a
  // three-channel one.
  three[22] = 3;  // channels
  dir.Write("three.wav", three);
  std::vector<uint8_t> bad_stream = Stream(10);
  // The bad.wady case below expects this byte change to be reported as a channel count other than
  // 1 or 2.
  bad_stream[6] = 3;
  dir.Write("bad.wady", bad_stream);
  dir.Write("song.ogg", "OggS....");
  struct Case {
    const char* arguments;
    const char* message;
  };
  // tone.wav is 800 frames long, so 0:801 ends one frame past it and 500:500 is an empty loop;
  // both must be refused. Each case must also fail and leave no zt_bgm.zlk.
  for (const Case& c : {
           Case{"--loop 500:500 tone.wav", "tone.wav: the loop does not lie inside the track"},
           Case{"--loop 0:801 tone.wav", "tone.wav: the loop does not lie inside the track"},
           Case{"--loop 5 tone.wav", "--loop takes START:END"},
           Case{"tone.wav --loop 1:2", "--loop is not followed by a track"},
           Case{"--loop 1:2 bad.wady", "bad.wady: --loop is for WAV tracks"},
           Case{"bad.wady", "bad.wady: channels other than 1 or 2"},
           Case{"three.wav", "three.wav: not a music stream (WADY) nor a PCM WAV file"},
           Case{"song.ogg", "song.ogg: not a music stream (WADY)"},
       }) {
    SCOPED_TRACE(c.arguments);
    ToolRun run = Zlk(dir, std::string("pack-music zt_bgm.zlk ") + c.arguments);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "zt_bgm.zlk"));
  }
}

TEST(ZlkTableArchives, PackedPicturesLoadPixelForPixel) {
  TempDir dir;
  const std::vector<uint8_t> photo = PhotoLikePicture(96, 54, 11);
  const std::vector<uint8_t> sprite = SpriteLikePicture(40, 80, 12);
  ASSERT_TRUE(WritePng((dir.Path() / "bg01.png").string(), {photo.data(), 96, 54, 96 * 4}));
  // The sprite is passed to WritePng with the extra argument and the photo without it, so both
  // kinds of PNG input are packed.
  ASSERT_TRUE(WritePng((dir.Path() / "ch01.png").string(), {sprite.data(), 40, 80, 40 * 4}, true));
  ToolRun pack = Zlk(dir, "pack-pictures zt_gra.zlk bg01.png ch01.png");
  ASSERT_EQ(pack.status, 0) << pack.output;
  EXPECT_NE(Zlk(dir, "list zt_gra.zlk").output.find("ZTG1: pictures, 2 members"),
            std::string::npos);

  // An empty script archive is written beside zt_gra.zlk before the current folder changes, and
  // LoadArchiveTables must return 0 with both archives present.
  dir.Write("zt_scr.zlk", WriteScriptArchive({}, false));
  std::filesystem::current_path(dir.Path());
  ASSERT_EQ(LoadArchiveTables(), 0);
  // LoadGraphic must find members whatever the case: the photo is asked for as BG01 and the sprite
  // as ch01, though both were packed from lower-case file names.
  for (auto [name, pixels] : {std::pair{"BG01", &photo}, std::pair{"ch01", &sprite}}) {
    SCOPED_TRACE(name);
    int image = LoadGraphic(name);
    ASSERT_NE(image, -1);
    const uint8_t* loaded = static_cast<const uint8_t*>(GetImageAddressSoftImage(image));
    // The loaded image's first bytes, at 4 bytes per pixel, must equal the source exactly, so
    // packing loses nothing for either picture.
    EXPECT_EQ(std::vector<uint8_t>(loaded, loaded + pixels->size()), *pixels);
    DeleteSoftImage(image);
  }
}

TEST(ZlkTableArchives, ExtractedPicturesAreAlsoWrittenAsPng) {
  TempDir dir;
  const std::vector<uint8_t> sprite = SpriteLikePicture(40, 80, 12);
  ASSERT_TRUE(WritePng((dir.Path() / "ch01.png").string(), {sprite.data(), 40, 80, 40 * 4}, true));
  ASSERT_EQ(Zlk(dir, "pack-pictures zt_gra.zlk ch01.png").status, 0);
  ToolRun extract = Zlk(dir, "extract zt_gra.zlk out");
  ASSERT_EQ(extract.status, 0) << extract.output;
  // Extract writes both the raw member, named as listed, and a decoded PNG beside it; the PNG must
  // decode to the same size and pixels.
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "out/CH01"));  // the member as packed
  std::string png = ReadFile(dir.Path() / "out/CH01.png");
  std::optional<DecodedImage> picture =
      DecodeImageFile({reinterpret_cast<const uint8_t*>(png.data()), png.size()});
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width, 40);
  ASSERT_EQ(picture->height, 80);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(picture->pixels.data());
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + sprite.size()), sprite);
}

TEST(ZlkTableArchives, HelpDescribesEveryCommandAndEachOnItsOwn) {
  TempDir dir;
  ToolRun all = Zlk(dir, "--help");
  EXPECT_EQ(all.status, 0);
  // The full help must hold each command's usage line followed by the start of its indented
  // description.
  for (const char* usage :
       {"zlk list FILE\n    Lists", "zlk extract FILE [OUTDIR]\n    Writes",
        "zlk pack-scripts [--scrambled] OUT.zlk FILE...\n    Packs",
        "zlk pack-pictures OUT.zlk PICTURE...\n    Packs",
        "zlk pack-music OUT.zlk [--loop START:END] TRACK...\n    Encodes",
        "zlk pack-folder DIR OUT.zlk\n    Packs",
        "zlk make-config FIELDS.txt _CONFIG.ZLK\n    Writes", "zlk disasm FILE\n    Shows"}) {
    EXPECT_NE(all.output.find(usage), std::string::npos) << usage << "\n" << all.output;
  }
  // Either help option after a command must print only that command's entry, from its first line,
  // with status 0.
  for (const char* option : {"--help", "-h"}) {
    ToolRun one = Zlk(dir, std::string("extract ") + option);
    EXPECT_EQ(one.status, 0);
    EXPECT_TRUE(one.output.starts_with("zlk extract FILE [OUTDIR]\n    Writes every member"))
        << one.output;
  }
}

// More pictures than cores, encoded side by side: the archive keeps the command line's order and
// every entry holds its own picture.
TEST(ZlkTableArchives, PicturesEncodedTogetherKeepTheirOrder) {
  TempDir dir;
  std::vector<std::vector<uint8_t>> pictures;
  std::string arguments = "pack-pictures zt_gra.zlk";
  std::string listed;
  for (int i = 0; i < 40; ++i) {
    // Widths run from 20 to 59, so each entry has a different size and a swapped entry would not
    // match.
    const int width = 20 + i;
    pictures.push_back(PhotoLikePicture(width, 30, static_cast<unsigned>(i)));
    // Names count down from P100 to P61, so the command-line order is the reverse of name order;
    // an archive that sorted its entries would fail the comparison.
    const std::string name = "P" + std::to_string(100 - i);
    ASSERT_TRUE(WritePng((dir.Path() / (name + ".png")).string(),
                         {pictures.back().data(), width, 30, width * 4}));
    arguments += " " + name + ".png";
    listed += "  " + name + "\n";
  }
  ToolRun pack = Zlk(dir, arguments);
  ASSERT_EQ(pack.status, 0) << pack.output;
  std::string list = Zlk(dir, "list zt_gra.zlk").output;
  std::string names;
  // Skips the listing's first line and takes the last space-separated word of each later line as a
  // member name. Each taken line keeps its newline, so `names` has the same form as `listed`. E.g.
  // "        51  M01\n" yields "  M01\n".
  for (size_t at = list.find('\n'); at != std::string::npos && at + 1 < list.size();) {
    size_t end = list.find('\n', at + 1);
    std::string line = list.substr(at + 1, end - at);
    names += "  " + line.substr(line.find_last_of(' ') + 1);
    at = end;
  }
  EXPECT_EQ(names, listed);

  dir.Write("zt_scr.zlk", WriteScriptArchive({}, false));
  std::filesystem::current_path(dir.Path());
  ASSERT_EQ(LoadArchiveTables(), 0);
  // Loading each entry back by name checks that every entry holds its own picture and not one
  // encoded beside it.
  for (int i = 0; i < 40; ++i) {
    int image = LoadGraphic("P" + std::to_string(100 - i));
    ASSERT_NE(image, -1) << i;
    const uint8_t* loaded = static_cast<const uint8_t*>(GetImageAddressSoftImage(image));
    EXPECT_EQ(std::vector<uint8_t>(loaded, loaded + pictures[i].size()), pictures[i]) << i;
    DeleteSoftImage(image);
  }
}

TEST(ZlkTableArchives, BadInputsFailWithAReason) {
  TempDir dir;
  dir.Write("short.CMP", "tiny");
  dir.Write("text.CMP", "sixteen bytes or more, but no compiled script");
  dir.Write("a/S.CMP", Compiled(1, "a"));
  dir.Write("b/s.CMP", Compiled(1, "b"));
  dir.Write("junk.zlk", "not an archive at all");
  ASSERT_EQ(Zlk(dir, "pack-scripts whole.zlk a/S.CMP").status, 0);
  std::string whole = ReadFile(dir.Path() / "whole.zlk");
  // Dropping the last four bytes of a valid archive gives a damaged one, which both list and
  // extract must report.
  dir.Write("cut.zlk", whole.substr(0, whole.size() - 4));
  struct Case {
    const char* arguments;
    int status;
    const char* says;
  };
  // Status 2 is expected for missing arguments and 1 for input that cannot be used. a/S.CMP and
  // b/s.CMP collide because the folder is dropped and the name is upper-cased into entry S.
  const Case cases[] = {
      {"pack-scripts out.zlk short.CMP", 1, "short.CMP: not a compiled script"},
      {"pack-scripts out.zlk text.CMP", 1, "text.CMP: not a compiled script"},
      {"pack-scripts out.zlk a/S.CMP b/s.CMP", 1, "a/S.CMP and b/s.CMP: both are entry S"},
      {"pack-scripts out.zlk missing.CMP", 1, "missing.CMP: cannot read"},
      {"pack-scripts out.zlk", 2, "usage: zlk pack-scripts"},
      {"pack-pictures out.zlk short.CMP", 1, "short.CMP: not a picture that can be read"},
      {"list junk.zlk", 1, "junk.zlk: not an archive zlk can read"},
      {"list", 2, "usage: zlk list"},
      {"list nothing.zlk", 1, "zlk: nothing.zlk: not found\n"},
      {"extract nothing.zlk", 1, "zlk: nothing.zlk: not found\n"},
      {"disasm nothing.CMP", 1, "zlk: nothing.CMP: not found\n"},
      {"list cut.zlk", 1, "cut.zlk: damaged archive"},
      {"extract cut.zlk out", 1, "cut.zlk: damaged archive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    ToolRun run = Zlk(dir, c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
}

}  // namespace
