#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct FileOpTable;

// A sound decoded to 16-bit PCM at its own rate: what a sound handle plays.
struct DecodedSound {
  uint32_t rate = 0;
  uint16_t channels = 0;         // 1 or 2
  std::vector<int16_t> samples;  // interleaved, left first

  size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

// Limits on what a file may decode to: anything beyond them is refused, not truncated, so a
// hostile header cannot make a loader allocate without bound.
inline constexpr uint32_t kMinSoundRate = 1000;
inline constexpr uint32_t kMaxSoundRate = 192000;
inline constexpr size_t kMaxSoundSamples = size_t{1} << 27;  // 256 MB of PCM

// Opens a sound file through the current file-operation table (so archives apply) and decodes
// it whole; the format comes from the content, not the name: Ogg Vorbis, PCM WAV or MP3.
// Nothing for a file that is missing or does not decode.
std::optional<DecodedSound> LoadSoundFile(const std::string& path);

// Integer PCM WAV (8, 16, 24 or 32 bits, mono or stereo) to 16-bit samples. A data chunk that
// claims more than the file holds yields the whole frames that are there.
std::optional<DecodedSound> DecodeWav(std::span<const uint8_t> file);

// Decodes a whole Ogg Vorbis stream read through the file-operation table, from the handle's
// start. The handle stays open. Chained streams whose links differ in rate or channels, more
// than two channels and read errors are refused.
std::optional<DecodedSound> DecodeOgg(const FileOpTable& ops, uint32_t handle);

// Decodes a whole MPEG audio file. A stream that changes rate or channels part-way is refused.
std::optional<DecodedSound> DecodeMp3(std::span<const uint8_t> file);
