#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../stage/report_log.h"
#include "core/archive/archive_tables.h"
#include "core/archive/bgm_archive.h"
#include "core/archive/table_archive_writer.h"
#include "core/stage_calls.h"
#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/sound/sound_gain.h"
#include "platform/sound_file.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/init_sound.h"
#include "sound/sound_update.h"
#include "sound/sound_volume.h"
#include "sound/wady_player.h"
#include "sound_fixtures.h"
#include "temp_dir.h"

// Sound files of a constant level, so that the mix shows which file plays and how loud.
inline std::vector<uint8_t> LevelSound(int16_t level, int ms, uint32_t rate = 8000) {
  return WavBytes(rate, 1, std::vector<int16_t>(static_cast<size_t>(ms) * rate / 1000, level));
}

// A level as the mix plays it at a handle volume 0..255.
inline int16_t LevelAt(int16_t level, int volume) {
  return static_cast<int16_t>((int64_t{level} * SoundVolumeGain(volume) + 0x8000) >> 16);
}

// The sound stage on the offline device, which keeps time with the headless clock (so Sleep moves
// the mix on), in a folder of its own with plain voice and sound-effect folders; every volume and
// voice volume full, the channels reset by InitSound, sound active.
class SoundStage {
 public:
  explicit SoundStage(uint32_t rate = 8000) : rate_(rate) {
    std::filesystem::current_path(dir_.Path());
    for (int i = 0; i < kFolderArchiveCount; ++i) {
      gVoiceFolders[i] = Folder("zt_cv", i) + "\\";
      gSoundEffectFolders[i] = Folder("zt_se", i) + "\\";
      gVoiceArchivePresent[i] = 0;
    }
    for (int cell = SettingVolumes; cell < SettingVolumes + 5; ++cell) gSettings[cell] = 255;
    for (int i = 0; i < SettingVoiceVolumeCount; ++i) gSettings[SettingVoiceVolumes + i] = 255;
    AudioConfig config;
    config.kind = AudioDeviceKind::kOffline;
    config.rate = rate;
    config.clock = PlatformClockMillis;
    config.wav_path = (dir_.Path() / "mix.wav").string();
    std::string error;
    start_ms_ = PlatformClockMillis();
    StartAudio(config, error);
    InitSound();
    gSoundActive = 1;
  }
  ~SoundStage() { EndAudio(); }

  static std::string Folder(const char* stem, int i) {
    return i == 0 ? stem : stem + std::to_string(i + 1);
  }
  // A voice in voice archive i (0..9), which is then present.
  void AddVoice(int archive, const std::string& name, int16_t level, int ms = 1000) {
    dir_.Write(Folder("zt_cv", archive) + "/" + name + ".ogg", LevelSound(level, ms, rate_));
    gVoiceArchivePresent[archive] = 1;
  }
  // A sound effect in sound-effect folder i; `file` is the name with its extension.
  void AddEffect(int folder, const std::string& file, int16_t level, int ms = 1000) {
    dir_.Write(Folder("zt_se", folder) + "/" + file, LevelSound(level, ms, rate_));
  }
  // The music archive of the given streams ("M01", ...), read as the title's start-up reads it,
  // with the streamed-music player bound. Call before adding voices and sound effects.
  void AddMusicArchive(const std::vector<std::vector<uint8_t>>& tracks) {
    std::vector<TableArchiveEntry> entries;
    for (size_t i = 0; i < tracks.size(); ++i)
      entries.push_back({BgmEntryName(static_cast<int>(i + 1)), tracks[i]});
    dir_.Write("zt_scr.zlk", WriteScriptArchive({}, false));
    dir_.Write("zt_bgm.zlk", WriteMusicArchive(entries));
    LoadArchiveTables();
    gStageCalls.PlayWady.Bind(PlayWady);
  }
  void AddFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    dir_.Write(path, bytes);
  }
  const std::filesystem::path& Path() const { return dir_.Path(); }

  // n frames of 16 ms, each with its sound update.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Sleep(16);
      UpdateSound();
    }
  }
  uint64_t Now() const { return PlatformClockMillis(); }
  // The frame of the mix at a moment.
  size_t FrameAt(uint64_t ms) const { return static_cast<size_t>((ms - start_ms_) * rate_ / 1000); }

  // Ends the device and returns the left side of the mix.
  std::vector<int16_t> FinishLeft() {
    SyncAudio();
    EndAudio();
    std::vector<uint8_t> bytes = ReadBytes(dir_.Path() / "mix.wav");
    std::vector<int16_t> left;
    if (auto mix = DecodeWav(bytes))
      for (size_t i = 0; i < mix->samples.size(); i += 2) left.push_back(mix->samples[i]);
    return left;
  }

 private:
  static std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);

  TempDir dir_;
  uint32_t rate_;
  uint64_t start_ms_ = 0;  // the mix starts here
};

inline std::vector<uint8_t> SoundStage::ReadBytes(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes(std::filesystem::file_size(path));
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file) {
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
  }
  return bytes;
}
