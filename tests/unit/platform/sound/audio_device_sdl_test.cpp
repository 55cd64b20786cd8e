#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/audio_device.h"
#include "platform/sound_handles.h"
#include "platform/stream_buffer.h"
#include "sound_fixtures.h"

namespace {

bool StartSdl(std::string& error) {
  AudioConfig config;
  config.kind = AudioDeviceKind::kSdl;
  return StartAudio(config, error);
}

int LoadShortSound(const TempDir& dir) {
  return LoadSoundMem(
      dir.Write("a.wav", WavBytes(44100, 1, std::vector<int16_t>(2205, 5))).string());
}

}  // namespace

// SDL's dummy driver takes the mix at the pace of a real card, without one.
TEST(SdlAudio, PlaysThroughSdlsAudioThread) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TempDir dir;
  int sound = LoadShortSound(dir);
  std::string error;
  ASSERT_TRUE(StartSdl(error)) << error;
  EXPECT_TRUE(DirectSoundCreate());
  ASSERT_EQ(PlaySoundMem(sound, DX_PLAYTYPE_BACK), 0);
  for (int i = 0; i < 300 && CheckSoundMem(sound) == 1; ++i) usleep(10000);
  EXPECT_EQ(CheckSoundMem(sound), 0);
  EXPECT_TRUE(EndAudio());
  EXPECT_FALSE(AudioRunning());
}

TEST(SdlAudio, AFailedStartLeavesPlaySilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  TempDir dir;
  int sound = LoadShortSound(dir);
  std::string error;
  EXPECT_FALSE(StartSdl(error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(AudioRunning());
  EXPECT_FALSE(DirectSoundCreate());
  EXPECT_EQ(PlaySoundMem(sound, DX_PLAYTYPE_BACK), -1);
  EXPECT_EQ(CheckSoundMem(sound), 0);
}

// Without a sound card, ALSA's own library would print its errors while SDL probes it; the reason
// comes back in the error text instead.
TEST(SdlAudio, NoSoundCardLeavesStderrQuiet) {
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("ALSA_CARD", "no-such-card", 1);
  TempDir dir;
  std::filesystem::path captured = dir.Path() / "stderr.txt";
  std::fflush(stderr);
  int saved = dup(2);
  int file = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  dup2(file, 2);
  close(file);
  std::string error;
  bool started = StartSdl(error);
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  EndAudio();
  if (started) GTEST_SKIP() << "this machine has a sound card ALSA opened";
  EXPECT_FALSE(error.empty());
  std::ifstream in(captured);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "");
}
