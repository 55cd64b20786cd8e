/*
 * Decodes an Ogg Vorbis file, read through the file-operation table, into 16-bit samples.
 * vorbisfile gets read, seek and tell callbacks that forward to the table with the caller's
 * handle, and no close callback. DecodeAll takes the rate and channel count from the current link,
 * then reads signed little-endian blocks, skipping holes, until end of file. A later link of
 * another format, a read error or passing the sample limit fails the whole decode. The
 * OggVorbis_File is cleared on every path after a successful open.
 */
#include "platform/sound_file.h"

#include <vorbis/vorbisfile.h>

#include "platform/file_ops.h"

namespace {

struct OggSource {
  const FileOpTable* ops;
  uint32_t handle;
};

size_t ReadSource(void* buffer, size_t size, size_t count, void* source) {
  auto* s = static_cast<OggSource*>(source);
  return s->ops->read(buffer, size, count, s->handle);
}

int SeekSource(void* source, ogg_int64_t offset, int whence) {
  auto* s = static_cast<OggSource*>(source);
  // Maps the C seek origins to the table's 0, 1 and 2; any other value is taken as the end.
  int origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? 1 : 2;
  // Any non-zero result from the table becomes the -1 that vorbisfile reads as a failed seek.
  return s->ops->seek(s->handle, offset, origin) == 0 ? 0 : -1;
}

long TellSource(void* source) {
  auto* s = static_cast<OggSource*>(source);
  return static_cast<long>(s->ops->tell(s->handle));
}

// The handle belongs to the caller, so vorbisfile gets no close function.
const ov_callbacks kCallbacks = {ReadSource, SeekSource, nullptr, TellSource};

bool DecodeAll(OggVorbis_File& vf, DecodedSound& sound) {
  const vorbis_info* first = ov_info(&vf, -1);
  if (!first || first->channels < 1 || first->channels > 2 || first->rate < kMinSoundRate ||
      first->rate > kMaxSoundRate)
    return false;
  sound.channels = static_cast<uint16_t>(first->channels);
  sound.rate = static_cast<uint32_t>(first->rate);
  char buffer[16384];
  for (;;) {
    int link = 0;
    // The arguments ask for little-endian (0), 2-byte (2), signed (1) words; link receives the
    // chain link the bytes came from.
    long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &link);
    if (got == 0) return true;
    // A hole is a gap in the data; decoding goes on after it rather than failing.
    if (got == OV_HOLE) continue;
    if (got < 0) return false;
    const vorbis_info* info = ov_info(&vf, link);
    // Every link of a chained file must keep the first link's rate and channels.
    if (!info || info->channels != first->channels || info->rate != first->rate) return false;
    size_t count = static_cast<size_t>(got) / 2;
    if (sound.samples.size() + count > kMaxSoundSamples) return false;
    for (size_t i = 0; i < count; ++i) {
      // Samples are built from their bytes explicitly, so the little-endian order asked for holds
      // on any host.
      auto lo = static_cast<uint8_t>(buffer[2 * i]), hi = static_cast<uint8_t>(buffer[2 * i + 1]);
      sound.samples.push_back(static_cast<int16_t>(lo | (hi << 8)));
    }
  }
}

}  // namespace

std::optional<DecodedSound> DecodeOgg(const FileOpTable& ops, uint32_t handle) {
  OggSource source{&ops, handle};
  OggVorbis_File vf;
  if (ov_open_callbacks(&source, &vf, nullptr, 0, kCallbacks) != 0) return std::nullopt;
  DecodedSound sound;
  bool ok = DecodeAll(vf, sound);
  ov_clear(&vf);
  if (!ok) return std::nullopt;
  return sound;
}
