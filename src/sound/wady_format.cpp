/*
 * Reads and writes the 48-byte header and decodes the sample bytes. CheckWadyHeader validates the
 * fields and turns byte offsets into the frame counts of a WadyTrack. WriteWadyHeader writes the
 * same fields in the same order, then the PCM description. DecodeWadyBlock runs NextWadySample per
 * channel, carrying the left and right states across calls so successive blocks join.
 */
#include "sound/wady_format.h"

#include <algorithm>
#include <cstring>

#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "platform/sound_file.h"

PcmFormat WadyPcmFormat(uint16_t channels, uint32_t rate) {
  // Example: stereo at 44100 Hz gives 176400 bytes a second and a block align of 4.
  return PcmFormat{1, channels, rate, rate * 2u * channels, static_cast<uint16_t>(channels * 2u),
                   16};
}

std::optional<WadyTrack> CheckWadyHeader(std::span<const uint8_t> bytes, uint64_t data_room,
                                         std::string* why) {
  auto refuse = [why](const char* reason) {
    *why = reason;
    return std::nullopt;
  };
  if (bytes.size() < kWadyHeaderSize || std::memcmp(bytes.data(), "WADY", 4) != 0)
    return refuse("not a music stream (WADY)");
  // Starts at byte 5, past the tag and byte 4, which the writer sets to 0; the fields read end at
  // byte 32, inside the 48 checked.
  ByteReader r(bytes, 5);
  WadyTrack track;
  WadyHeader& h = track.header;
  h.scale = *r.U8();
  h.channels = *r.U16();
  h.rate = *r.U32();
  h.data_size = *r.U32();
  // Bytes 16..19, written as 0, are ignored.
  r.Skip(4);
  h.loop_end = *r.U32();
  h.loop_start = *r.U32();
  h.loop_state_left = *r.I16();
  h.loop_state_right = *r.I16();
  if (h.channels != 1 && h.channels != 2) return refuse("channels other than 1 or 2");
  if (h.rate < kMinSoundRate || h.rate > kMaxSoundRate) return refuse("sample rate out of range");
  if (h.data_size > data_room) return refuse("data past the end of the file");
  if (h.loop_end > h.data_size) return refuse("loop end past the data");
  // A loop offset inside a frame would swap the channels after the jump.
  track.frames = h.data_size / h.channels;
  // Example: stereo with loop_end 1001 gives frame 500; loop_end 0 loops to the last frame.
  track.loop_end = h.loop_end == 0 ? track.frames : h.loop_end / h.channels;
  track.loop_start = h.loop_start / h.channels;
  // Also refuses an empty track, where loop start and end are both 0.
  if (track.loop_start >= track.loop_end) return refuse("loop start at or past the loop end");
  return track;
}

std::vector<uint8_t> WriteWadyHeader(const WadyHeader& h) {
  ByteWriter w;
  w.Text("WADY");
  w.U8(0);
  w.U8(h.scale);
  w.U16(h.channels);
  w.U32(h.rate);
  w.U32(h.data_size);
  w.U32(0);
  w.U32(h.loop_end);
  w.U32(h.loop_start);
  w.I16(h.loop_state_left);
  w.I16(h.loop_state_right);
  PcmFormat f = WadyPcmFormat(h.channels, h.rate);
  w.U16(f.format_tag);
  w.U16(f.channels);
  w.U32(f.samples_per_sec);
  w.U32(f.avg_bytes_per_sec);
  w.U16(f.block_align);
  w.U16(f.bits_per_sample);
  // The fields fill 32 bytes and the PCM description 16, so this pads only up to the 48-byte size.
  w.Zeros(kWadyHeaderSize - w.Size());
  return w.Take();
}

void DecodeWadyBlock(std::span<const uint8_t> input, std::span<int16_t> output, size_t frames,
                     int scale, int channels, int16_t& left, int16_t& right, bool silent) {
  const size_t per_frame = channels == 2 ? 2 : 1;
  // Caps frames by both spans; e.g. stereo with 100 input bytes and 80 output samples decodes at
  // most 40 frames. In mono, right is untouched.
  frames = std::min({frames, input.size() / per_frame, output.size() / per_frame});
  const uint8_t* in = input.data();
  int16_t* out = output.data();
  for (size_t i = 0; i < frames; ++i) {
    left = NextWadySample(*in++, scale, left);
    *out++ = silent ? 0 : left;
    if (per_frame == 2) {
      right = NextWadySample(*in++, scale, right);
      *out++ = silent ? 0 : right;
    }
  }
}
