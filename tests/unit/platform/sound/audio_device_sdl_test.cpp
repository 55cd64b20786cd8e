#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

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

// The file SDL's disk driver writes the mix to, at about ten times the pace of a card.
std::filesystem::path UseDiskDriver(const TempDir& dir) {
  std::filesystem::path out = dir.Path() / "mix.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  return out;
}

// Whether the device stops writing: the file's size holds for a tenth of a second.
bool DeviceWaits(const std::filesystem::path& out) {
  using namespace std::chrono;
  std::error_code error;
  auto deadline = steady_clock::now() + seconds(10);
  auto size = std::filesystem::file_size(out, error);
  auto since = steady_clock::now();
  while (steady_clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(5));
    auto now = std::filesystem::file_size(out, error);
    if (now != size) {
      size = now;
      since = steady_clock::now();
    } else if (steady_clock::now() - since >= milliseconds(100)) {
      return true;
    }
  }
  return false;
}

bool Within10s(const std::function<bool()>& done) {
  for (int i = 0; i < 2000; ++i) {
    if (done()) return true;
    usleep(5000);
  }
  return false;
}

// 1, 2, 3, ... (never 0, so silence tells apart from sound), wrapping below 30000.
std::vector<int16_t> Ramp(size_t frames) {
  std::vector<int16_t> samples(frames);
  for (size_t i = 0; i < frames; ++i) samples[i] = static_cast<int16_t>(1 + i % 30000);
  return samples;
}

}  // namespace

// A device with nothing to play stops taking the mix; what starts next is heard whole, from its
// first sample, and a stopped stream goes on where it stopped.
TEST(SdlAudio, AnIdleDeviceWaitsAndLosesNothingOfWhatStartsNext) {
  TempDir dir;
  const std::filesystem::path out = UseDiskDriver(dir);
  const std::vector<int16_t> sound = Ramp(2205);
  const int handle = LoadSoundMem(dir.Write("a.wav", WavBytes(44100, 1, sound)).string());
  std::string error;
  ASSERT_TRUE(StartSdl(error)) << error;
  ASSERT_TRUE(DeviceWaits(out));

  ASSERT_EQ(PlaySoundMem(handle, DX_PLAYTYPE_BACK), 0);
  ASSERT_TRUE(Within10s([&] { return CheckSoundMem(handle) == 0; }));
  ASSERT_TRUE(DeviceWaits(out));

  const std::vector<int16_t> ring = Ramp(44100);
  auto stream = CreateSoundBuffer({1, 1, 44100, 88200, 2, 16}, 88200);
  ASSERT_TRUE(stream);
  auto locked = stream->Lock(0, 88200);
  ASSERT_TRUE(locked);
  std::memcpy(locked->part1.data(), ring.data(), 88200);
  ASSERT_TRUE(stream->Unlock(*locked));
  ASSERT_TRUE(stream->Play(false));
  ASSERT_TRUE(Within10s([&] { return stream->GetCurrentPosition() > 0; }));
  ASSERT_TRUE(stream->Stop());
  const uint32_t stopped_at = stream->GetCurrentPosition();
  ASSERT_TRUE(DeviceWaits(out));
  EXPECT_EQ(stream->GetCurrentPosition(), stopped_at);
  ASSERT_TRUE(stream->Play(false));
  ASSERT_TRUE(Within10s([&] { return stream->GetStatus() == 0; }));
  stream.reset();
  ASSERT_TRUE(EndAudio());

  std::ifstream in(out, std::ios::binary);
  std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
  std::vector<int16_t> heard;  // the left side, silence left out
  for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
    int16_t left;
    std::memcpy(&left, &bytes[at], 2);
    if (left != 0) heard.push_back(left);
  }
  std::vector<int16_t> played = sound;
  played.insert(played.end(), ring.begin(), ring.end());
  ASSERT_EQ(heard.size(), played.size());
  EXPECT_TRUE(std::ranges::equal(heard, played));
}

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
