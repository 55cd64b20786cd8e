/*
 * Decodes a whole MPEG audio file held in memory into 16-bit samples through mpg123's feed
 * interface. The library is initialised once per process; each call makes its own handle, which
 * the deleter closes and deletes on every return. The whole file is fed at once, then read in
 * blocks of 16384 bytes until mpg123 reports that it is done or wants more input, and each format
 * announcement is checked by AcceptFormat. The result is refused when decoding fails, samples
 * arrive before any format, the sample limit would be passed, or nothing was decoded.
 */
#include "platform/sound_file.h"

#include <mpg123.h>

#include <memory>
#include <mutex>

namespace {

struct HandleCloser {
  void operator()(mpg123_handle* h) const {
    mpg123_close(h);
    mpg123_delete(h);
  }
};
using Mp3Handle = std::unique_ptr<mpg123_handle, HandleCloser>;

Mp3Handle OpenFeed() {
  // call_once makes the one-time library start safe when several threads decode at once.
  static std::once_flag library_ready;
  std::call_once(library_ready, [] { mpg123_init(); });
  Mp3Handle h(mpg123_new(nullptr, nullptr));
  if (!h) return nullptr;
  // Always 16-bit output at the file's own rate and channel count.
  mpg123_format_none(h.get());
  const long* rates = nullptr;
  size_t count = 0;
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i)
    mpg123_format(h.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open_feed(h.get()) != MPG123_OK) return nullptr;
  return h;
}

// Takes the stream's format when it is announced; a second, different format is refused.
bool AcceptFormat(mpg123_handle* h, DecodedSound& sound) {
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK) return false;
  // Once a format is taken, a later one must match it exactly: 44100 Hz stereo followed by 22050
  // Hz refuses the whole file.
  if (sound.channels != 0) return rate == sound.rate && channels == sound.channels;
  if (channels < 1 || channels > 2 || rate < kMinSoundRate || rate > kMaxSoundRate) return false;
  sound.rate = static_cast<uint32_t>(rate);
  sound.channels = static_cast<uint16_t>(channels);
  return true;
}

}  // namespace

std::optional<DecodedSound> DecodeMp3(std::span<const uint8_t> file) {
  Mp3Handle h = OpenFeed();
  if (!h || mpg123_feed(h.get(), file.data(), file.size()) != MPG123_OK) return std::nullopt;
  DecodedSound sound;
  int16_t buffer[8192];
  for (;;) {
    size_t bytes = 0;
    int rc = mpg123_read(h.get(), buffer, sizeof buffer, &bytes);
    if (rc == MPG123_NEW_FORMAT) {
      if (!AcceptFormat(h.get(), sound)) return std::nullopt;
      continue;
    }
    if (bytes > 0) {
      size_t count = bytes / 2;
      // Samples before any format are refused, and the limit is checked before appending, so the
      // vector never grows past kMaxSoundSamples.
      if (sound.channels == 0 || sound.samples.size() + count > kMaxSoundSamples)
        return std::nullopt;
      sound.samples.insert(sound.samples.end(), buffer, buffer + count);
    }
    // The whole file was fed at once, so needing more input means its end; the bytes of that last
    // read were already kept above.
    if (rc == MPG123_DONE || rc == MPG123_NEED_MORE) break;
    if (rc != MPG123_OK) return std::nullopt;
  }
  if (sound.samples.empty()) return std::nullopt;
  return sound;
}
