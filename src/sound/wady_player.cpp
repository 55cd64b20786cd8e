/*
 * Streams one track of a music archive through a sound buffer that holds four one-second quarters.
 * PlayWady opens a WadyReader, sizes the output vector, decodes the first four seconds and starts
 * the buffer looping, or plays it once when the clip is shorter than four seconds. StreamWady is
 * called on each update. It advances any fade and, after a short start delay, refills each quarter
 * the play cursor has left. All of this state lives in the single gStream. StopWadyStream releases
 * the buffer and the reader, and PlayWady calls it before opening the next track.
 */
#include "sound/wady_player.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "common/routing.h"
#include "common/script_error.h"
#include "core/archive/archive_tables.h"
#include "platform/stream_buffer.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/sound_volume.h"
#include "sound/wady_reader.h"

namespace {

constexpr int kQuarters = 4;  // seconds in the buffer
// Number of StreamWady calls after PlayWady that only count up in start_delay before any quarter
// is refilled.
constexpr int32_t kStartDelay = 8;
// A fade_progress past this ends the stream. WadyVolume scales the fade by progress/1000, so
// progress 1000 already reaches kSilent.
constexpr int32_t kFadeEnd = 1000;
constexpr int64_t kSilent = 9999;  // hundredths of a decibel of attenuation

// open means the reader holds a track. buffer can still be null while open, when CreateSoundBuffer
// fails.
struct WadyStream {
  WadyReader reader;
  bool open = false;
  std::unique_ptr<SoundStreamBuffer> buffer;
  // Two bytes per sample times the channel count, which is also the size of one quarter. A 44100
  // Hz stereo track gives 176400.
  uint32_t bytes_per_second = 0;
  // Set for tracks shorter than four seconds. Such a track is written whole into the buffer,
  // played without looping and never refilled.
  bool short_clip = false;
  // The quarter, from 0 to 3, that StreamWady refills next. It trails the play cursor.
  int next_quarter = 0;
  int32_t start_delay = 0;
  int32_t fade_progress = 0;
  // fade_progress 0 means no fade is running. fade_rate is added to it on each update.
  int32_t fade_rate = 0;
  std::vector<int16_t> output;  // four seconds of samples, sized when a track opens
};

WadyStream gStream;

// The music archive's name for the track at `offset`, for reports.
std::string TrackName(const std::string& file_name, int32_t offset) {
  // Only tracks of gBgmArchive get a table name. Other files, or offsets missing from its table,
  // fall back to "file at offset".
  if (file_name == gBgmArchive.file_name) {
    auto at = std::find(gBgmArchive.offsets.begin(), gBgmArchive.offsets.end(), offset);
    if (at != gBgmArchive.offsets.end())
      return gBgmArchive.names[static_cast<size_t>(at - gBgmArchive.offsets.begin())];
  }
  return file_name + " at " + std::to_string(offset);
}

// Decodes `frames` frames of the track into the front of the output buffer.
std::span<const int16_t> Decode(uint32_t frames) {
  // frames × channels samples. The output vector holds four seconds, so any frame count up to
  // kQuarters × rate fits.
  std::span<int16_t> out(gStream.output.data(),
                         size_t{frames} * gStream.reader.Track().header.channels);
  // Short clips stop at their last frame. A nonzero SysBgmOnce makes the samples after the loop
  // jump silent.
  gStream.reader.Fill(out, frames, gStream.short_clip, gSystemVariables[SysBgmOnce] != 0);
  gWadyLoopPassed = gStream.reader.LoopPassed() ? 1 : 0;
  return out;
}

// Copies samples into a locked range as 16-bit little-endian PCM.
void CopySamples(std::span<const int16_t> samples, const SoundStreamBuffer::Locked& locked) {
  size_t i = 0;
  for (std::span<uint8_t> part : {locked.part1, locked.part2}) {
    // The b + 1 bound skips an odd trailing byte. Running out of samples leaves the rest of the
    // locked range unwritten.
    for (size_t b = 0; b + 1 < part.size() && i < samples.size(); b += 2, ++i) {
      part[b] = static_cast<uint8_t>(samples[i]);
      // The low byte goes first, then the high byte: -2 (0xFFFE) is written as FE, FF.
      part[b + 1] = static_cast<uint8_t>(static_cast<uint16_t>(samples[i]) >> 8);
    }
  }
}

bool WriteBuffer(uint32_t offset, std::span<const int16_t> samples) {
  // The lock size is in bytes, two per sample.
  auto locked = gStream.buffer->Lock(offset, static_cast<uint32_t>(samples.size() * 2));
  if (!locked) return false;
  CopySamples(samples, *locked);
  return gStream.buffer->Unlock(*locked);
}

// Makes the buffer for the open track and starts it with its first four seconds.
void StartBuffer(std::span<const int16_t> first) {
  const WadyHeader& h = gStream.reader.Track().header;
  gStream.buffer =
      CreateSoundBuffer(WadyPcmFormat(h.channels, h.rate), kQuarters * gStream.bytes_per_second);
  // On any failure the function returns without setting the volume or playing. A created buffer
  // stays in gStream.
  if (!gStream.buffer || !WriteBuffer(0, first) || !gStream.buffer->SetCurrentPosition(0)) return;
  SetWadyVolume();
  // Looping is on unless the track is a short clip, so the buffer wraps round its four seconds.
  gStream.buffer->Play(!gStream.short_clip);
}

void RefillQuarter(int quarter) {
  const uint32_t rate = gStream.reader.Track().header.rate;
  // One quarter is rate frames, or bytes_per_second bytes. For 44100 Hz stereo, quarter 2 starts
  // at byte 352800.
  WriteBuffer(static_cast<uint32_t>(quarter) * gStream.bytes_per_second, Decode(rate));
}

}  // namespace

void InitDirectSound() {
  StopWadyStream();
  gDirectSoundReady = DirectSoundCreate() ? 1 : 0;
}

void PlayWady(const std::string& file_name, int32_t offset) {
  // Without a device nothing plays and nothing is reported.
  if (!gDirectSoundReady) return;
  StopWadyStream();
  // This clears a fade left from the previous track. fade_rate keeps its value.
  gStream.fade_progress = 0;
  std::string why;
  if (!gStream.reader.Open(file_name, offset, &why)) {
    ReportScriptError(1, "BGM: " + TrackName(file_name, offset) + ": " + why);
    gStream.reader.Close();
    return;
  }
  gStream.open = true;
  const WadyTrack& track = gStream.reader.Track();
  const uint32_t rate = track.header.rate;
  gStream.bytes_per_second = rate * 2 * track.header.channels;
  // A 22050 Hz track of 60000 frames is under 88200 frames, so it is a short clip.
  gStream.short_clip = track.frames < kQuarters * rate;
  gStream.output.assign(size_t{kQuarters} * rate * track.header.channels, 0);
  // Decoding starts at frame 0 into the output sized just above, and the result fills the whole
  // buffer before play begins.
  StartBuffer(Decode(kQuarters * rate));
  // When the cursor moves into quarter 1, quarter 0 is refilled with seconds 4 to 5.
  gStream.next_quarter = 0;
  gStream.start_delay = 0;
  gBgmStreamState = 1;
}

void StreamWady() {
  if (!gDirectSoundReady || !gStream.buffer || !gStream.open) return;
  if (gStream.fade_progress != 0) {
    gStream.fade_progress += gStream.fade_rate;
    // With rate 50, progress runs 50, 100 … 1000. The twentieth update reaches 1050 and stops the
    // stream.
    if (gStream.fade_progress > kFadeEnd) {
      StopWadyStream();
      gStream.fade_progress = 0;
      return;
    }
  }
  if (gStream.short_clip) return;
  // start_delay counts up to kStartDelay and stays there. The first seven calls after a start
  // return here, and refilling begins on the eighth.
  if (gStream.start_delay < kStartDelay) ++gStream.start_delay;
  if (gStream.start_delay < kStartDelay) return;
  // The quarter being played, from 0 to 3: the byte position divided by one quarter's size.
  const int playing =
      static_cast<int>(gStream.buffer->GetCurrentPosition() / gStream.bytes_per_second);
  // Refills each quarter the cursor has left, wrapping modulo four. With next 3 and playing 1, it
  // refills 3 and 0 but never the quarter being played.
  while (gStream.next_quarter != playing) {
    RefillQuarter(gStream.next_quarter);
    gStream.next_quarter = (gStream.next_quarter + 1) % kQuarters;
  }
}

void StopWadyStream() {
  // A second call does nothing. fade_progress is left for the caller to reset.
  if (!gStream.open) return;
  gStream.open = false;
  if (gStream.buffer) {
    if (gStream.buffer->GetStatus() & kBufferPlaying) gStream.buffer->Stop();
    gStream.buffer.reset();
  }
  gStream.reader.Close();
  gBgmStreamState = 0;
}

int32_t WadyVolume() {
  const int64_t m = GetVolumeSetting(kMasterVolume);
  const int64_t v = GetVolumeSetting(kMusicVolume);
  int64_t a = 5420 - m * v / 12;
  // The fade runs from the present attenuation down to silence, whatever the volumes.
  int64_t e = gStream.fade_progress != 0 ? (kSilent - a) * gStream.fade_progress / 1000 : 0;
  // Inactive sound or the panic picture brings a + e to exactly kSilent.
  if (gSoundActive == 0 || gOverlayScreen == kOverlayPanicPicture) e = kSilent - a;
  // A zero master or music volume gives kSilent and overrides any fade.
  if (m == 0 || v == 0) {
    a = kSilent;
    e = 0;
  }
  // Attenuation is returned as a negative value clamped to [-20000, 0]. A negative a + e yields 0.
  return static_cast<int32_t>(std::clamp<int64_t>(-(a + e), -20000, 0));
}

void SetWadyVolume() {
  if (gStream.buffer) gStream.buffer->SetVolume(WadyVolume());
}

void SetWadyFadeRate(int32_t rate) {
  // Progress starts at rate, so a rate of 0 leaves no fade running.
  gStream.fade_rate = rate;
  gStream.fade_progress = rate;
}

bool WadyBufferExists() {
  return gStream.buffer != nullptr;
}

void PauseWadyStream() {
  // Only a playing stream (state 1) is paused, so a second pause does nothing.
  if (!gStream.buffer || gBgmStreamState != 1) return;
  gStream.buffer->Stop();
  gBgmStreamState = 2;
}

void ResumeWadyStream() {
  // Plays whenever a buffer exists, whatever the state, and sets state 1.
  if (!gStream.buffer) return;
  gStream.buffer->Play(!gStream.short_clip);
  gBgmStreamState = 1;
}
