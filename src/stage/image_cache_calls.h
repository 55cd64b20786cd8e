#pragma once

#include <string>

#include "common/late_call.h"

// The layers' own picture caches, which keep pictures the image cache filtered: a change of the
// filters empties them by asking each for the empty name. Each layer binds its loader when it is
// built; an unbound call does nothing.
struct ImageCacheCalls {
  LateCall<int(const std::string& name)> LoadSpritePart;
  LateCall<int(const std::string& name)> LoadBackgroundPart;
  LateCall<int(const std::string& name)> LoadSpriteImage;
};

extern ImageCacheCalls gImageCacheCalls;
