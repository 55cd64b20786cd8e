/*
 * Loads a sound file by its content. SniffFile opens it once to read up to four leading bytes and
 * picks a format, then the file is opened again. Ogg is streamed through a handle into DecodeOgg,
 * while WAV and MP3 are read whole into memory before decoding.
 */
#include "platform/sound_file.h"

#include <cstring>
#include <vector>

#include "platform/file_ops.h"

namespace {

enum class SoundFormat { kOgg, kWav, kMp3, kUnknown };

SoundFormat SniffFile(const std::string& path) {
  const FileOpTable& ops = GetFileOpTable();
  uint32_t handle = ops.open(path.c_str());
  if (handle == 0) return SoundFormat::kUnknown;
  uint8_t head[4];
  size_t size = ops.read(head, 1, sizeof head, handle);
  ops.close(handle);
  if (size >= 4 && std::memcmp(head, "OggS", 4) == 0) return SoundFormat::kOgg;
  if (size >= 4 && std::memcmp(head, "RIFF", 4) == 0) return SoundFormat::kWav;
  if (size >= 3 && std::memcmp(head, "ID3", 3) == 0) return SoundFormat::kMp3;
  // A bare MPEG frame starts with eleven set sync bits: 0xFF, then a byte whose top three bits are
  // set.
  if (size >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0) return SoundFormat::kMp3;
  return SoundFormat::kUnknown;
}

// Vorbis reads the stream as it decodes rather than from a copy of the whole file.
std::optional<DecodedSound> StreamOgg(const std::string& path) {
  const FileOpTable& ops = GetFileOpTable();
  uint32_t handle = ops.open(path.c_str());
  if (handle == 0) return std::nullopt;
  std::optional<DecodedSound> sound = DecodeOgg(ops, handle);
  ops.close(handle);
  return sound;
}

}  // namespace

std::optional<DecodedSound> LoadSoundFile(const std::string& path) {
  SoundFormat format = SniffFile(path);
  if (format == SoundFormat::kOgg) return StreamOgg(path);
  // Unknown content is refused before the whole file is read.
  if (format == SoundFormat::kUnknown) return std::nullopt;
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return std::nullopt;
  return format == SoundFormat::kWav ? DecodeWav(bytes) : DecodeMp3(bytes);
}
