#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/stream_buffer.h"

// The engine's streamed-music format: a 48-byte header, then one byte per sample per channel
// (stereo interleaved, left first), each byte either an absolute value or a scaled step from the
// channel's previous sample.

inline constexpr size_t kWadyHeaderSize = 48;

// The 64 step sizes; the delta table holds them and their negatives.
inline constexpr std::array<int16_t, 64> kWadySteps = {
    0,   2,   4,   6,   8,   10,  12,  15,  18,  21,  24,  28,  32,  36,  40,  44,
    49,  54,  59,  64,  70,  76,  82,  88,  95,  102, 109, 116, 124, 132, 140, 148,
    160, 170, 180, 190, 200, 210, 220, 230, 240, 255, 270, 285, 300, 320, 340, 360,
    380, 400, 425, 450, 475, 500, 525, 550, 580, 610, 650, 700, 750, 800, 900, 1000};

// Codes 0..63 step up by kWadySteps, 64 stays, 64 + i steps down by kWadySteps[i].
inline constexpr std::array<int16_t, 128> WadyDeltaTable = [] {
  std::array<int16_t, 128> table{};
  for (int i = 0; i < 64; ++i) {
    table[i] = kWadySteps[i];
    table[64 + i] = static_cast<int16_t>(-kWadySteps[i]);
  }
  return table;
}();

// The header as stored; offsets in bytes of data, loop end 0 meaning the end of the data.
struct WadyHeader {
  uint8_t scale = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint32_t data_size = 0;
  uint32_t loop_end = 0;
  uint32_t loop_start = 0;
  int16_t loop_state_left = 0;
  int16_t loop_state_right = 0;
};

// A header the player accepts, in whole frames.
struct WadyTrack {
  WadyHeader header;
  uint32_t frames = 0;      // frames of data
  uint32_t loop_start = 0;  // first frame of the loop
  uint32_t loop_end = 0;    // frame after the loop's last
};

// The 16-bit PCM the decoder produces for the header's channels and rate.
PcmFormat WadyPcmFormat(uint16_t channels, uint32_t rate);

// Checks the first 48 bytes of a track whose data may take up to `data_room` bytes; loop offsets
// that split a frame are rounded down to it. Nothing, with the reason in `why`, when the header
// is not one the player can play.
std::optional<WadyTrack> CheckWadyHeader(std::span<const uint8_t> bytes, uint64_t data_room,
                                         std::string* why);

// The 48 bytes of a header, with the PCM description derived from channels and rate.
std::vector<uint8_t> WriteWadyHeader(const WadyHeader& header);

// The sample that byte b makes of the previous sample s.
constexpr int16_t NextWadySample(uint8_t b, int scale, int16_t s) {
  if (b & 0x80) return static_cast<int16_t>(static_cast<uint16_t>((b - 128) * 512));
  uint32_t step = static_cast<uint32_t>(scale * WadyDeltaTable[b]);
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(s) + step));
}

// Decodes `frames` frames (one byte per channel) of `input` into `output`, advancing the states;
// with `silent` every sample written is 0 while the states still advance.
void DecodeWadyBlock(std::span<const uint8_t> input, std::span<int16_t> output, size_t frames,
                     int scale, int channels, int16_t& left, int16_t& right, bool silent);
