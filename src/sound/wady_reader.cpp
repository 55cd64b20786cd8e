/*
 * Opens a track at an offset in an archive, checks its header and decodes its data in order. When
 * the decoder reaches the loop end, it returns to the loop start with the loop states stored in
 * the header. Open closes any previous track first. Close resets the read position, the decoder
 * states and the loop flag.
 */
#include "sound/wady_reader.h"

#include <algorithm>

bool WadyReader::Open(const std::string& file_name, int32_t offset, std::string* why) {
  Close();
  std::vector<uint8_t> header;
  // A negative offset is reported the same way as a file that does not open.
  if (offset < 0 || !file_.Open(file_name)) {
    *why = "the file does not open";
    return false;
  }
  if (!file_.ReadAt(static_cast<uint64_t>(offset), kWadyHeaderSize, header)) {
    *why = "no header";
    return false;
  }
  // Data starts right after the header. The bytes left in the file from there are handed to the
  // header check.
  data_offset_ = static_cast<uint64_t>(offset) + kWadyHeaderSize;
  std::optional<WadyTrack> track = CheckWadyHeader(header, file_.Size() - data_offset_, why);
  if (!track) return false;
  track_ = *track;
  input_.reserve(static_cast<size_t>(track_.header.rate) * track_.header.channels);
  return true;
}

void WadyReader::Close() {
  file_.Close();
  track_ = {};
  read_frame_ = 0;
  left_ = right_ = 0;
  loop_passed_ = false;
}

void WadyReader::JumpToLoop() {
  left_ = track_.header.loop_state_left;
  right_ = track_.header.loop_state_right;
  read_frame_ = track_.loop_start;
  loop_passed_ = true;
}

void WadyReader::Fill(std::span<int16_t> out, uint32_t frames, bool once, bool silent_after_loop) {
  const uint32_t channels = track_.header.channels;
  const uint32_t chunk = track_.header.rate;
  const uint32_t end = once ? track_.frames : track_.loop_end;
  // frames is clipped to what out can hold. Zero channels gives zero frames.
  frames = std::min<uint64_t>(frames, channels ? out.size() / channels : 0);
  uint32_t done = 0;
  while (done < frames) {
    if (read_frame_ >= end) {
      // A once track stops at track_.frames. A looping track turns back at loop_end.
      if (once) break;
      JumpToLoop();
    }
    // Each read covers at most one second of frames (chunk is the rate), so input_ stays within
    // the capacity reserved in Open. A read also never passes end.
    uint32_t n = std::min({frames - done, end - read_frame_, chunk});
    // Data is one byte per sample, so the byte offset of a frame is frame × channels.
    if (!file_.ReadAt(data_offset_ + uint64_t{read_frame_} * channels, size_t{n} * channels,
                      input_))
      break;
    DecodeWadyBlock(input_, out.subspan(size_t{done} * channels), n, track_.header.scale,
                    static_cast<int>(channels), left_, right_, silent_after_loop && loop_passed_);
    read_frame_ += n;
    done += n;
  }
  // Zeroes whatever an ended once track or a failed read left unwritten.
  std::fill(out.begin() + size_t{done} * channels, out.begin() + size_t{frames} * channels, 0);
}
