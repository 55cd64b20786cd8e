/*
 * Tests the WADY block decoder and header functions on hand-made bytes. Each byte decodes to one
 * sample: codes from 0x80 set it absolutely, and lower codes add a WadyDeltaTable entry times the
 * scale. The left and right states, passed by reference, carry each side's last sample into the
 * next call. The header tests write a WadyHeader, check it with CheckWadyHeader against a data
 * size, and compare the frame count and loop bounds it derives.
 */
#include "sound/wady_format.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Decodes one sample per byte into an output of the same length. The frame count is the byte count
// over channels, so a stereo input must hold whole frames.
std::vector<int16_t> Decode(const std::vector<uint8_t>& bytes, int scale, int channels,
                            int16_t& left, int16_t& right, bool silent = false) {
  std::vector<int16_t> out(bytes.size());
  DecodeWadyBlock(bytes, out, bytes.size() / channels, scale, channels, left, right, silent);
  return out;
}

TEST(WadyDecode, AbsoluteAndStepCodes) {
  struct Case {
    uint8_t byte;
    int scale;
    int16_t before;
    int16_t after;
  };
  // At scale 1, absolute codes read their low seven bits as a signed number times 512: 0xBF gives
  // 63 × 512 = 32256, 0xC0 gives -64 × 512 = -32768, and 0xFF gives -512. Step codes add entry ×
  // scale: 0x7F at scale 2 gives 5000 - 2000 = 3000, and 0x01 at scale 3 gives -10 + 6 = -4.
  // Entries 0 and 64 leave the sample unchanged even at scale 200.
  for (const Case& c :
       {Case{0x80, 1, 1234, 0}, Case{0xBF, 1, 0, 32256}, Case{0xC0, 1, 0, -32768},
        Case{0xFF, 1, 0, -512}, Case{0x7F, 2, 5000, 3000}, Case{0x3F, 2, 5000, 7000},
        Case{0x40, 200, 5000, 5000}, Case{0x00, 200, 5000, 5000}, Case{0x01, 3, -10, -4},
        // 32000 + 10 × 1000 wraps round to a negative sample.
        Case{0x3F, 10, 32000, -23536}, Case{0x7F, 10, -32000, 23536}}) {
    int16_t left = c.before;
    int16_t right = 0;
    EXPECT_EQ(Decode({c.byte}, c.scale, 1, left, right)[0], c.after) << int{c.byte};
    // The state left behind is the last decoded sample, so a following call goes on from it.
    EXPECT_EQ(left, c.after);
  }
}

TEST(WadyDecode, StereoChannelsKeepTheirOwnStates) {
  int16_t left = 0;
  int16_t right = 0;
  // Left: +1000, +1000; right: absolute 512, then -2.
  std::vector<int16_t> out = Decode({0x3F, 0x81, 0x3F, 0x41}, 1, 2, left, right);
  // Interleaved bytes alternate sides. Bytes 0 and 2 change only the left state, and bytes 1 and 3
  // only the right.
  EXPECT_EQ(out, (std::vector<int16_t>{1000, 512, 2000, 510}));
  EXPECT_EQ(left, 2000);
  EXPECT_EQ(right, 510);
}

TEST(WadyDecode, SilenceWritesZerosWhileTheStatesGoOn) {
  int16_t left = 0;
  int16_t right = 0;
  // With silent set the output is zeros. Each 0x3F still adds 1000 × 2 to the state, so three
  // bytes leave it at 6000 for the next block.
  std::vector<int16_t> out = Decode({0x3F, 0x3F, 0x3F}, 2, 1, left, right, true);
  EXPECT_EQ(out, (std::vector<int16_t>{0, 0, 0}));
  EXPECT_EQ(left, 6000);
}

TEST(WadyDecode, TheDeltaTable) {
  // The checked entries pin the ends of each half. Step codes 0 and 63 give 0 and +1000; codes 64,
  // 65 and 127 give 0, -2 and -1000.
  EXPECT_EQ(WadyDeltaTable[0], 0);
  EXPECT_EQ(WadyDeltaTable[63], 1000);
  EXPECT_EQ(WadyDeltaTable[64], 0);
  EXPECT_EQ(WadyDeltaTable[65], -2);
  EXPECT_EQ(WadyDeltaTable[127], -1000);
  EXPECT_EQ(WadyDeltaTable[41], 255);
}

TEST(WadyHeader, WrittenHeadersCheckAndCarryTheirPcmFormat) {
  WadyHeader h;
  h.scale = 7;
  h.channels = 2;
  h.rate = 22050;
  h.data_size = 1000;
  h.loop_end = 800;
  h.loop_start = 100;
  h.loop_state_left = -5;
  h.loop_state_right = 300;
  std::vector<uint8_t> bytes = WriteWadyHeader(h);
  // The 16 bytes from offset 32 to the end are the PCM description checked next, so the header is
  // 48 bytes long.
  ASSERT_EQ(bytes.size(), kWadyHeaderSize);
  // The PCM description: tag 1, 2 channels, 22050 Hz, 88200 bytes a second, 4, 16 bits.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 32, bytes.end()),
            (std::vector<uint8_t>{1, 0, 2, 0, 0x22, 0x56, 0, 0, 0x88, 0x58, 1, 0, 4, 0, 16, 0}));
  std::string why;
  std::optional<WadyTrack> track = CheckWadyHeader(bytes, 1000, &why);
  ASSERT_TRUE(track) << why;
  EXPECT_EQ(track->header.scale, 7);
  EXPECT_EQ(track->header.loop_state_left, -5);
  EXPECT_EQ(track->header.loop_state_right, 300);
  // data_size and the loop offsets count samples of one byte each. For two channels, 1000 gives
  // 500 frames, 100 gives 50 and 800 gives 400.
  EXPECT_EQ(track->frames, 500u);
  EXPECT_EQ(track->loop_start, 50u);
  EXPECT_EQ(track->loop_end, 400u);
}

TEST(WadyHeader, RefusalsAndRoundedLoops) {
  struct Case {
    const char* what;
    const char* magic;
    uint16_t channels;
    uint32_t rate;
    uint32_t data_size;
    uint32_t loop_end;
    uint32_t loop_start;
    const char* why;  // empty: accepted
  };
  // Loop end 0 stands for the end of the data, so a start of 100 in 100 bytes sits at that end. In
  // stereo, offsets 5 and 4 both round down to frame 2, and an empty track has start and end both
  // at 0. Rates 1000 and 192000 are the accepted bounds.
  const Case cases[] = {
      {"magic", "WAVE", 1, 8000, 100, 0, 0, "not a music stream (WADY)"},
      {"no channels", "WADY", 0, 8000, 100, 0, 0, "channels other than 1 or 2"},
      {"three channels", "WADY", 3, 8000, 99, 0, 0, "channels other than 1 or 2"},
      {"rate 0", "WADY", 1, 0, 100, 0, 0, "sample rate out of range"},
      {"rate 200000", "WADY", 1, 200000, 100, 0, 0, "sample rate out of range"},
      {"size past the file", "WADY", 1, 8000, 101, 0, 0, "data past the end of the file"},
      {"loop end past the data", "WADY", 1, 8000, 100, 101, 0, "loop end past the data"},
      {"loop start at the end", "WADY", 1, 8000, 100, 50, 50, "loop start at or past the loop end"},
      {"loop start past the end", "WADY", 1, 8000, 100, 0, 100,
       "loop start at or past the loop end"},
      {"stereo loop of half a frame", "WADY", 2, 8000, 100, 5, 4,
       "loop start at or past the loop end"},
      {"empty", "WADY", 1, 8000, 0, 0, 0, "loop start at or past the loop end"},
      {"least and most rates", "WADY", 2, 1000, 100, 0, 0, ""},
      {"most rate", "WADY", 2, 192000, 100, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WadyHeader h;
    h.channels = c.channels;
    h.rate = c.rate;
    h.data_size = c.data_size;
    h.loop_end = c.loop_end;
    h.loop_start = c.loop_start;
    std::vector<uint8_t> bytes = WriteWadyHeader(h);
    // WriteWadyHeader writes the WADY magic, and the case's four bytes overwrite it so that a
    // wrong magic can be tried.
    std::copy(c.magic, c.magic + 4, bytes.begin());
    std::string why;
    std::optional<WadyTrack> track = CheckWadyHeader(bytes, 100, &why);
    EXPECT_EQ(track.has_value(), *c.why == '\0');
    if (!track) {
      EXPECT_EQ(why, c.why);
    }
  }
  std::string why;
  // Only the four magic bytes, with no rest of a header, are refused.
  EXPECT_FALSE(CheckWadyHeader(std::vector<uint8_t>{'W', 'A', 'D', 'Y'}, 100, &why));

  // Odd offsets of a stereo track fall back to the frame they split.
  WadyHeader h;
  h.channels = 2;
  h.rate = 8000;
  h.data_size = 101;
  h.loop_end = 81;
  h.loop_start = 11;
  std::optional<WadyTrack> track = CheckWadyHeader(WriteWadyHeader(h), 101, &why);
  ASSERT_TRUE(track) << why;
  // 101 bytes hold 50 whole stereo frames. Start 11 falls to frame 5, and end 81 falls to frame
  // 40.
  EXPECT_EQ(track->frames, 50u);
  EXPECT_EQ(track->loop_start, 5u);
  EXPECT_EQ(track->loop_end, 40u);
}

}  // namespace
