#pragma once

#include <cstdint>
#include <vector>

#include "app/command_line.h"
#include "platform/back_buffer.h"

// Writes the back buffer as PNG for the frames the command line names, numbered as the scripted
// input numbers them (FramesDone). A frame's picture is the first one presented after it took its
// events; a frame that presents none (16 ms of a message box waiting for a key) shows the picture
// presented before it. Frame 0 is the last picture presented before the first frame (a start-up
// message).
class FrameShots {
 public:
  explicit FrameShots(const std::vector<FrameShot>& shots);

  // After each present, with the back buffer as shown.
  void AtPresent();
  // Once, as the game's loop starts.
  void BeforeFirstFrame();
  // As frame `frame` ends, having taken its events.
  void AtFrameEnd(int64_t frame);
  // After the run. False, said on stderr, when a shot was not written.
  bool AllWritten();

 private:
  bool Wanted(int64_t frame) const;
  void KeepStartPicture();
  void WriteStartPicture();
  // The frame under way presented nothing: it is written as it was shown.
  void FinishFrame();
  // Keeps the picture shown while the frame under way has drawn nothing new.
  void HoldShownPicture();
  void WriteDue(int64_t frame, const PixelView& view);
  void Write(const FrameShot& shot, const PixelView& view);

  const std::vector<FrameShot>& shots_;
  std::vector<bool> taken_;
  size_t written_ = 0;
  int64_t frames_done_ = 0;
  bool presented_ = false;  // since the frame under way took its events
  bool shown_ = false;      // anything at all
  uint64_t shown_generation_ = 0;
  bool start_ended_ = false;
  std::vector<uint8_t> start_picture_;
  PixelView start_view_{};
  std::vector<uint8_t> held_picture_;
  PixelView held_view_{};
};
