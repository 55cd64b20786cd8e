#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The title in the current folder played in this process as zolt plays it, with scripted input
// (the `--input` format): headless, on the virtual clock and offline mix of `zolt --headless`, or
// in a real window and sound device whose engine clock is virtual as well, so that the same input
// meets the same frames however slowly the window presents.
struct TitlePlay {
  std::string input;
  bool windowed = false;
  // Called after each presented frame with the number of frames done.
  std::function<void(int64_t frames_done)> after_frame;
};

// 0 after the play ended in order; otherwise 1 and `failure` says why.
int PlayTitleHere(const TitlePlay& play, std::string* failure);
