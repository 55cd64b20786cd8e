#pragma once

#include <cstdint>
#include <string>

#include "e2e_title.h"

// A 640 x 480 title with a message window of its own pictures: a background, a framed window at
// (20, 330), a name plate above it and quick buttons for skip (1), hide (2), auto (4) and panic
// (16), each with a grey normal, a yellow hover and a green "on" picture. The player's name is
// ミナ; text shows at the normal speed 180; the auto speed and the skip setting are the record's
// defaults given here.
class MessageTitle {
 public:
  static constexpr uint32_t kBackground = 0x28466E;
  static constexpr int kWindowX = 20, kWindowY = 330, kWindowWidth = 600, kWindowHeight = 140;
  static constexpr int kButtonWidth = 44, kButtonHeight = 18;
  static constexpr uint32_t kButtonNormal = 0x808080, kButtonHover = 0xF0D020, kButtonOn = 0x30C040;

  struct Defaults {
    int auto_speed = 128;
    int skip_mode = 2;
  };
  MessageTitle() : MessageTitle(Defaults{}) {}
  explicit MessageTitle(const Defaults& defaults);

  // "_start" from UTF-8 source, compiled and packed.
  void SetScript(const std::string& utf8_source);

  // The screen position of quick button n's top-left corner.
  static int ButtonX(int n);
  static int ButtonY(int n);

  E2eTitle& operator*() { return title_; }
  E2eTitle* operator->() { return &title_; }

 private:
  E2eTitle title_;
};

// Two shots with the same pixels.
bool SameShot(const DecodedImage& a, const DecodedImage& b);
