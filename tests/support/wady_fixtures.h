#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/archive/archive_tables.h"
#include "core/archive/bgm_archive.h"
#include "core/archive/table_archive_writer.h"
#include "platform/sound/sound_gain.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/sound_volume.h"
#include "sound/wady_format.h"
#include "sound/wady_player.h"
#include "sound_fixtures.h"
#include "temp_dir.h"

// A track of the given header fields and data bytes (data_size follows the data).
inline std::vector<uint8_t> WadyTrackBytes(WadyHeader h, const std::vector<uint8_t>& data) {
  h.data_size = static_cast<uint32_t>(data.size());
  std::vector<uint8_t> bytes = WriteWadyHeader(h);
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

// What the player should produce: `frames` frames from the start of the data, jumping back to
// the loop start with the stored states after the loop's last frame (or silence after the data
// when `once`).
inline std::vector<int16_t> ReferenceDecode(const std::vector<uint8_t>& track, size_t frames,
                                            bool once = false) {
  std::string why;
  std::optional<WadyTrack> t = CheckWadyHeader(track, track.size() - kWadyHeaderSize, &why);
  std::vector<int16_t> out;
  if (!t) return out;
  const uint32_t channels = t->header.channels;
  int16_t state[2] = {0, 0};
  size_t frame = 0;
  for (size_t i = 0; i < frames; ++i) {
    if (frame >= (once ? t->frames : t->loop_end)) {
      if (once) {
        out.insert(out.end(), channels, 0);
        continue;
      }
      frame = t->loop_start;
      state[0] = t->header.loop_state_left;
      state[1] = t->header.loop_state_right;
    }
    for (uint32_t c = 0; c < channels; ++c) {
      state[c] =
          NextWadySample(track[kWadyHeaderSize + frame * channels + c], t->header.scale, state[c]);
      out.push_back(state[c]);
    }
    ++frame;
  }
  return out;
}

// A sample as the mix plays it through a stream at `hundredths` of a decibel.
inline int16_t Heard(int32_t sample, int32_t hundredths) {
  return static_cast<int16_t>((int64_t{sample} * DecibelGain(hundredths) + 0x8000) >> 16);
}

// The music archive of the given tracks ("M01", ...) in a folder made current, its table loaded,
// with the offline device at `rate` and the streamer started at full volumes.
class WadyStage {
 public:
  explicit WadyStage(const std::vector<std::vector<uint8_t>>& tracks, uint32_t rate = 8000)
      : audio_(rate) {
    std::vector<TableArchiveEntry> entries;
    for (size_t i = 0; i < tracks.size(); ++i)
      entries.push_back({BgmEntryName(static_cast<int>(i + 1)), tracks[i]});
    dir_.Write("ZT_BGM.ZLK", WriteMusicArchive(entries));
    Start(dir_.Path());
  }
  // The music archive "zt_bgm.zlk" that a folder holds already.
  WadyStage(const std::filesystem::path& folder, uint32_t rate) : audio_(rate) { Start(folder); }
  // Back to the folder the stage was made in, before its own goes.
  ~WadyStage() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }

  void Play(int track) {
    PlayWady(gBgmArchive.file_name, gBgmArchive.offsets[static_cast<size_t>(track - 1)]);
  }
  // Sound updates every 16 ms (as frames run) up to `ms`.
  void UpdateTo(uint64_t ms) {
    while (audio_.Now() + 16 <= ms) {
      audio_.AdvanceTo(audio_.Now() + 16);
      StreamWady();
    }
    audio_.AdvanceTo(ms);
  }
  // The left side of the whole mix.
  std::vector<int16_t> FinishLeft() {
    std::vector<int16_t> mix = audio_.Finish();
    std::vector<int16_t> left;
    for (size_t i = 0; i < mix.size(); i += 2) left.push_back(mix[i]);
    return left;
  }
  std::vector<int16_t> Finish() { return audio_.Finish(); }

 private:
  void Start(const std::filesystem::path& folder) {
    std::error_code ignored;
    previous_ = std::filesystem::current_path(ignored);
    std::filesystem::current_path(folder);
    std::vector<uint8_t> scripts = WriteScriptArchive({}, false);
    std::ofstream(folder / "zt_scr.zlk", std::ios::binary)
        .write(reinterpret_cast<const char*>(scripts.data()),
               static_cast<std::streamsize>(scripts.size()));
    LoadArchiveTables();
    gSettings[SettingMasterVolume] = 255;
    gSettings[SettingMusicVolume] = 255;
    gSoundActive = 1;
    InitDirectSound();
  }

  TempDir dir_;
  OfflineAudio audio_;
  std::filesystem::path previous_;
};
