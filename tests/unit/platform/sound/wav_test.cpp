/*
 * Checks the WAV decoder and the streaming WAV writer. The Wav helper builds a RIFF file byte by
 * byte from format fields, with a padded LIST chunk ahead of "fmt " and an optional extensible
 * format block, so each case changes one field. DecodeWav must turn the listed integer PCM layouts
 * into 16-bit samples and refuse the other layouts listed. The writer test reads the written bytes
 * back, checks the sizes patched into the header, and decodes them again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "common/byte_writer.h"
#include "platform/sound/wav_writer.h"
#include "platform/sound_file.h"
#include "temp_dir.h"

namespace {

// A WAV file with the given format fields and data bytes; extra chunks go before "fmt ".
std::vector<uint8_t> Wav(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                         std::vector<uint8_t> data, uint32_t data_size_field) {
  ByteWriter w;
  w.Text("RIFF");
  // The RIFF size is left 0, so every decoded case here shows the decoder walking the chunks
  // without relying on it.
  w.U32(0);
  w.Text("WAVE");
  w.Text("LIST");
  w.U32(3);
  w.Text("abc");
  w.U8(0);  // odd chunks are padded
  w.Text("fmt ");
  // An extensible block is 40 bytes: the 16 common ones, then the 2-byte extension size (22) and
  // the 22 extension bytes written below.
  w.U32(tag == 0xFFFE ? 40 : 16);
  w.U16(tag);
  w.U16(channels);
  w.U32(rate);
  w.U32(rate * channels * bits / 8);
  w.U16(static_cast<uint16_t>(channels * bits / 8));
  w.U16(bits);
  if (tag == 0xFFFE) {
    w.U16(22);
    w.U16(bits);
    w.U32(3);
    w.U16(1);  // PCM sub-format
    w.Zeros(14);
  }
  w.Text("data");
  // A size larger than the data lets a case claim bytes the file does not hold.
  w.U32(data_size_field);
  w.Bytes(data);
  return w.Take();
}

std::vector<uint8_t> Wav(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                         std::vector<uint8_t> data) {
  uint32_t size = static_cast<uint32_t>(data.size());
  return Wav(tag, channels, rate, bits, std::move(data), size);
}

}  // namespace

TEST(Wav, DecodesIntegerPcmToSixteenBits) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    uint16_t channels;
    std::vector<int16_t> samples;
  };
  // Worked values: 8-bit is unsigned, so 0xFF gives (255 - 128) * 256 = 32512; 24-bit 0x803412
  // keeps its top 16 bits 0x8034, which is -32716 as signed; the last case claims 400 bytes but
  // holds 6, and of its three samples only the whole stereo frame {1, 2} is kept.
  const Case cases[] = {
      {"8-bit is unsigned", Wav(1, 1, 8000, 8, {0x00, 0x80, 0xFF}), 1, {-32768, 0, 32512}},
      {"16-bit stereo", Wav(1, 2, 44100, 16, {0x01, 0x00, 0xFF, 0xFF}), 2, {1, -1}},
      {"24-bit keeps the top", Wav(1, 1, 48000, 24, {0x12, 0x34, 0x80}), 1, {-32716}},
      {"32-bit keeps the top", Wav(1, 1, 48000, 32, {0, 0, 0xFF, 0x7F}), 1, {32767}},
      {"extensible PCM", Wav(0xFFFE, 1, 22050, 16, {0x10, 0x00}), 1, {16}},
      {"data past the end", Wav(1, 2, 44100, 16, {1, 0, 2, 0, 3, 0}, 400), 2, {1, 2}},
  };
  for (const Case& c : cases) {
    auto sound = DecodeWav(c.file);
    ASSERT_TRUE(sound) << c.what;
    EXPECT_EQ(sound->channels, c.channels) << c.what;
    EXPECT_EQ(sound->samples, c.samples) << c.what;
  }
}

TEST(Wav, RefusesWhatIsNotIntegerPcm) {
  std::vector<uint8_t> no_data = Wav(1, 1, 8000, 16, {});
  // Cutting 8 bytes removes the empty data chunk's tag and size field, leaving a format chunk with
  // nothing after it.
  no_data.resize(no_data.size() - 8);
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"float", Wav(3, 1, 8000, 32, {0, 0, 0, 0})},
      {"three channels", Wav(1, 3, 8000, 16, {0, 0, 0, 0, 0, 0})},
      {"12 bits", Wav(1, 1, 8000, 12, {0, 0})},
      {"rate 0", Wav(1, 1, 0, 16, {0, 0})},
      {"no data chunk", no_data},
      {"not RIFF", std::vector<uint8_t>(64, 'x')},
      {"short", {'R', 'I', 'F', 'F'}},
  };
  for (const auto& [what, file] : cases) EXPECT_FALSE(DecodeWav(file)) << what;
}

TEST(Wav, FileWriterFixesTheSizesOnClose) {
  TempDir dir;
  auto path = dir.Path() / "out.wav";
  WavFileWriter writer;
  ASSERT_TRUE(writer.Open(path.string(), 22050, 2));
  ASSERT_TRUE(writer.Append(std::vector<int16_t>{1, -2, 3, -4}));
  ASSERT_TRUE(writer.Append(std::vector<int16_t>{5, -6}));
  ASSERT_TRUE(writer.Close());
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
  // 44 header bytes plus six 16-bit samples from both appends, 12 bytes; bytes 4 and 40 are the
  // low bytes of the little-endian size fields.
  ASSERT_EQ(bytes.size(), 44u + 12);
  EXPECT_EQ(bytes[4], 36 + 12);  // RIFF size
  EXPECT_EQ(bytes[40], 12);      // data size
  auto sound = DecodeWav(bytes);
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->rate, 22050u);
  EXPECT_EQ(sound->samples, (std::vector<int16_t>{1, -2, 3, -4, 5, -6}));

  EXPECT_FALSE(writer.Open((dir.Path() / "no" / "such" / "folder.wav").string(), 22050, 2));
  // After a failed Open, Append is refused too.
  EXPECT_FALSE(writer.Append(std::vector<int16_t>{1, 2}));
}
