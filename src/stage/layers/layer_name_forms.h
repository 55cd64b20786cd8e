#pragma once

#include <string_view>

// What a layer name stands for, read from the name after the title's filter (upper-cased).

enum class BackgroundForm {
  kNone,       // the empty name
  kColour,     // "S" and three colour characters, 4 or 5 characters long (a fifth is ignored)
  kComposite,  // "#" and a composite of the background definitions
  kPicture,
};
BackgroundForm BackgroundNameForm(std::string_view name);

enum class OverlayForm {
  kOff,     // the empty name or "OFF"
  kColour,  // "S", three colour characters and an optional alpha character
  kPicture,
};
OverlayForm OverlayNameForm(std::string_view name);
