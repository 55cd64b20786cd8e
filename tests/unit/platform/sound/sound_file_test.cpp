#include "platform/sound_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/file_ops.h"
#include "platform/sound_handles.h"
#include "sound_fixtures.h"

// Ogg and MP3 files are made here from a WAV tone with the Debian encoders (vorbis-tools and
// lame, installed by scripts/setup.sh), so no media file is checked in.

namespace {

constexpr uint32_t kRate = 44100;
const double kToneDb = 20 * std::log10(16000 / std::sqrt(2.0) / 32768.0);

bool HaveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Writes a half-second 1 kHz stereo tone as "in.wav" in the folder and runs command there.
void MakeTone(const TempDir& dir, const std::string& command) {
  std::vector<int16_t> mono = SineWave(kRate, 1000, 16000, kRate / 2), stereo;
  for (int16_t s : mono) stereo.insert(stereo.end(), {s, s});
  dir.Write("in.wav", WavBytes(kRate, 2, stereo));
  std::string line = "cd '" + dir.Path().string() + "' && " + command + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(line.c_str()), 0) << line;
}

}  // namespace

TEST(SoundFile, DecodesOggMp3AndWav) {
  struct Case {
    const char* tool;
    const char* command;
    const char* file;
    size_t slack_frames;  // encoders may pad the start or the end
  };
  for (const Case& c : {Case{"oggenc", "oggenc -Q -o tone.ogg in.wav", "tone.ogg", 0},
                        Case{"lame", "lame --quiet -b 192 in.wav tone.mp3", "tone.mp3", 2400},
                        Case{"true", "cp in.wav tone.snd", "tone.snd", 0}}) {
    if (!HaveTool(c.tool)) GTEST_SKIP() << c.tool << " is missing: run scripts/setup.sh";
    TempDir dir;
    MakeTone(dir, c.command);
    auto sound = LoadSoundFile((dir.Path() / c.file).string());
    ASSERT_TRUE(sound) << c.file;
    EXPECT_EQ(sound->rate, kRate) << c.file;
    EXPECT_EQ(sound->channels, 2) << c.file;
    EXPECT_GE(sound->Frames(), kRate / 2) << c.file;
    EXPECT_LE(sound->Frames(), kRate / 2 + c.slack_frames) << c.file;
    EXPECT_NEAR(RmsDecibels(sound->samples, 0, 1), kToneDb, 0.5) << c.file;
  }
}

TEST(SoundFile, ReadsThroughTheCurrentFileTable) {
  if (!HaveTool("oggenc") || !HaveTool("lame"))
    GTEST_SKIP() << "oggenc or lame is missing: run scripts/setup.sh";
  static TempDir dir;
  MakeTone(dir, "oggenc -Q -o tone.ogg in.wav && lame --quiet in.wav tone.mp3");
  // A table that finds "zt_se\NAME" in the folder, as the archive layer finds archived files.
  static const FileOpTable kArchive = [] {
    FileOpTable table = PlainFileOpTable();
    table.open = [](const char* path) -> uint32_t {
      std::string name(path);
      if (name.rfind("zt_se\\", 0) != 0) return 0;
      return PlainFileOpTable().open((dir.Path() / name.substr(6)).c_str());
    };
    return table;
  }();
  SetFileOpTable(&kArchive);
  for (const char* name : {"zt_se\\tone.ogg", "zt_se\\tone.mp3", "zt_se\\in.wav"}) {
    int handle = LoadSoundMem(name);
    EXPECT_NE(handle, -1) << name;
    EXPECT_EQ(DeleteSoundMem(handle), 0) << name;
  }
  EXPECT_EQ(LoadSoundMem((dir.Path() / "tone.ogg").string()), -1);
  SetFileOpTable(nullptr);
}

TEST(SoundFile, MissingAndUndecodableFilesLoadAsMinusOne) {
  TempDir dir;
  std::vector<uint8_t> wav = WavBytes(kRate, 1, SineWave(kRate, 1000, 1000, 100));
  std::vector<uint8_t> ogg_head = {'O', 'g', 'g', 'S', 0, 2, 0, 0};
  std::vector<uint8_t> mp3_noise(4000, 0x5A);
  mp3_noise[0] = 0xFF;
  mp3_noise[1] = 0xFB;
  std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
  std::vector<uint8_t> float_wav = wav;
  float_wav[20] = 3;  // IEEE float samples
  for (auto [name, bytes] : {std::pair{"ogg_head.ogg", ogg_head}, std::pair{"noise.mp3", mp3_noise},
                             std::pair{"text.ogg", text}, std::pair{"float.wav", float_wav},
                             std::pair{"empty.ogg", std::vector<uint8_t>{}}}) {
    EXPECT_EQ(LoadSoundMem(dir.Write(name, bytes).string()), -1) << name;
  }
  EXPECT_EQ(LoadSoundMem((dir.Path() / "missing.ogg").string()), -1);
  EXPECT_NE(LoadSoundMem(dir.Write("ok.ogg", wav).string()), -1);  // the content decides
}
