/*
 * Writes PNG shots of chosen frames from hooks around presents and frame ends. Presents before any
 * frame ends refresh a frame-0 copy, and the first present after a frame ends writes that frame's
 * shots from the live back buffer. A frame that ends with no present writes the copy held as it
 * began. AllWritten must come last, to flush what is still held.
 */
#include "app/frame_shots.h"

#include <algorithm>
#include <cstdio>

#include "platform/png_writer.h"

namespace {

// A copy of the view's pixels, and the view of the copy.
PixelView Copy(const PixelView& view, std::vector<uint8_t>& pixels) {
  // Copies height rows of pitch bytes; the returned view points into `pixels`, so it holds only
  // until that vector changes or is cleared.
  pixels.assign(view.pixels, view.pixels + static_cast<size_t>(view.height) * view.pitch);
  PixelView copy = view;
  copy.pixels = pixels.data();
  return copy;
}

}  // namespace

// shots_ keeps a reference, so the caller's vector must outlive this object.
FrameShots::FrameShots(const std::vector<FrameShot>& shots)
    : shots_(shots), taken_(shots.size(), false) {}

void FrameShots::AtPresent() {
  shown_ = true;
  shown_generation_ = BackBufferGeneration();
  if (frames_done_ == 0) {
    KeepStartPicture();
  } else if (!presented_) {
    presented_ = true;
    held_picture_.clear();
    WriteDue(frames_done_, GetBackBufferView());
  }
}

void FrameShots::BeforeFirstFrame() {
  WriteStartPicture();
}

void FrameShots::AtFrameEnd(int64_t frame) {
  if (frames_done_ == 0) {
    // start_ended_ keeps this from writing twice after BeforeFirstFrame.
    WriteStartPicture();
  } else {
    FinishFrame();
  }
  // Set only after FinishFrame, which writes under the previous frame's number.
  frames_done_ = frame;
  presented_ = false;
  HoldShownPicture();
}

bool FrameShots::AllWritten() {
  WriteStartPicture();
  FinishFrame();
  for (const FrameShot& shot : shots_) {
    if (shot.frame == 0 && start_picture_.empty()) {
      std::fprintf(stderr, "zolt: no shot of frame 0: nothing was shown before the first frame\n");
    } else if (shot.frame > frames_done_) {
      std::fprintf(stderr, "zolt: no shot of frame %lld: the run ended after frame %lld\n",
                   static_cast<long long>(shot.frame), static_cast<long long>(frames_done_));
    }
  }
  // A shot whose write failed counts as missing too.
  return written_ == shots_.size();
}

bool FrameShots::Wanted(int64_t frame) const {
  return std::ranges::any_of(shots_,
                             [frame](const FrameShot& shot) { return shot.frame == frame; });
}

void FrameShots::KeepStartPicture() {
  if (!start_ended_ && Wanted(0)) start_view_ = Copy(GetBackBufferView(), start_picture_);
}

void FrameShots::WriteStartPicture() {
  if (start_ended_) return;
  start_ended_ = true;
  if (!start_picture_.empty()) WriteDue(0, start_view_);
}

void FrameShots::FinishFrame() {
  if (!presented_ && !held_picture_.empty()) WriteDue(frames_done_, held_view_);
  held_picture_.clear();
}

void FrameShots::HoldShownPicture() {
  if (!Wanted(frames_done_)) return;
  PixelView view = GetBackBufferView();
  // Drawn on since the last present: the frame presents what it drew.
  if (!shown_ || BackBufferGeneration() != shown_generation_) return;
  held_view_ = Copy(view, held_picture_);
}

void FrameShots::WriteDue(int64_t frame, const PixelView& view) {
  for (size_t i = 0; i < shots_.size(); ++i) {
    // Marked before writing, so a failed write is not retried; two shots of one frame both take
    // this view.
    if (shots_[i].frame != frame || taken_[i]) continue;
    taken_[i] = true;
    Write(shots_[i], view);
  }
}

void FrameShots::Write(const FrameShot& shot, const PixelView& view) {
  if (WritePng(shot.path, view)) {
    ++written_;
  } else {
    std::fprintf(stderr, "zolt: cannot write %s\n", shot.path.c_str());
  }
}
