#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/archive/archive_file.h"
#include "sound/wady_format.h"

// One open track of a music archive, decoded in order from its start and round its loop: after
// the loop's last frame the decoder takes the stored loop states and goes on at the loop start,
// as often as a fill needs.
class WadyReader {
 public:
  // Opens the archive (the title's case-insensitive lookup) and checks the track's header at
  // `offset`. False, with the reason in `why`, when the file does not open or the header is
  // refused. The input buffer is sized here: a fill allocates nothing.
  bool Open(const std::string& file_name, int32_t offset, std::string* why);
  void Close();

  const WadyTrack& Track() const { return track_; }
  // True once a fill has jumped back to the loop start.
  bool LoopPassed() const { return loop_passed_; }

  // Decodes the next `frames` frames into `out` (frames × channels samples). With `once` the
  // track ends at its last frame instead of looping and the rest is silence. While
  // `silent_after_loop` is set, samples after the first jump come out as 0. A read that fails
  // leaves silence.
  void Fill(std::span<int16_t> out, uint32_t frames, bool once, bool silent_after_loop);

 private:
  void JumpToLoop();

  ArchiveFile file_;
  uint64_t data_offset_ = 0;  // of the first data byte in the file
  WadyTrack track_;
  uint32_t read_frame_ = 0;  // next frame to decode
  int16_t left_ = 0;
  int16_t right_ = 0;
  bool loop_passed_ = false;
  std::vector<uint8_t> input_;  // one second of data at most per read
};
