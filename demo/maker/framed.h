#pragma once

#include "canvas.h"

// A rounded panel of `fill` inside the light-blue rim the system screens and the extras share.
Canvas Framed(int width, int height, Colour fill);
