#pragma once

#include "platform/font.h"

// The size to give a canvas font so that its glyphs are `pixels` high on this screen.
inline int ScaleToScreenDpi(int pixels) {
  return pixels * 96 / GetDeviceCaps(LOGPIXELSX);
}
