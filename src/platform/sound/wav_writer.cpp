/*
 * Writes 16-bit PCM WAV files. Open writes a header with a zero data size, Append writes samples
 * little-endian after it, and Close seeks back to rewrite the header with the real count of data
 * bytes. failed_ stays set from the first failed write until a later Open gets its file.
 */
#include "platform/sound/wav_writer.h"

#include "common/byte_writer.h"

namespace {

constexpr uint32_t kHeaderBytes = 44;
// Keeps the RIFF size, which is the data bytes plus 36, within 32 bits.
constexpr uint32_t kMaxDataBytes = 0xFFFFFFFFu - kHeaderBytes;

}  // namespace

std::vector<uint8_t> WavHeader(uint32_t rate, uint16_t channels, uint32_t data_bytes) {
  const uint16_t block_align = static_cast<uint16_t>(channels * 2);
  ByteWriter w;
  w.Text("RIFF");
  w.U32(data_bytes + kHeaderBytes - 8);
  w.Text("WAVEfmt ");
  w.U32(16);
  w.U16(1);
  w.U16(channels);
  w.U32(rate);
  w.U32(rate * block_align);
  w.U16(block_align);
  w.U16(16);
  w.Text("data");
  w.U32(data_bytes);
  return w.Take();
}

WavFileWriter::~WavFileWriter() {
  Close();
}

bool WavFileWriter::Open(const std::string& path, uint32_t rate, uint16_t channels) {
  // A file that is still open is finished first.
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  rate_ = rate;
  channels_ = channels;
  data_bytes_ = 0;
  std::vector<uint8_t> header = WavHeader(rate, channels, 0);
  failed_ = std::fwrite(header.data(), 1, header.size(), file_) != header.size();
  return !failed_;
}

bool WavFileWriter::Append(std::span<const int16_t> samples) {
  if (!file_) return false;
  // The remaining room is counted in whole frames, so the data never ends in part of a frame.
  size_t room = (kMaxDataBytes - data_bytes_) / 2 / channels_ * channels_;
  if (samples.size() > room) samples = samples.first(room);
  ByteWriter bytes;
  for (int16_t s : samples) bytes.I16(s);
  if (std::fwrite(bytes.Data().data(), 1, bytes.Size(), file_) != bytes.Size()) failed_ = true;
  data_bytes_ += static_cast<uint32_t>(bytes.Size());
  return !failed_;
}

bool WavFileWriter::Close() {
  if (!file_) return !failed_;
  std::vector<uint8_t> header = WavHeader(rate_, channels_, data_bytes_);
  if (std::fseek(file_, 0, SEEK_SET) != 0 ||
      std::fwrite(header.data(), 1, header.size(), file_) != header.size())
    failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}
