/*
 * Draws a rounded panel whose 2-pixel light-blue rim surrounds the given fill.
 */
#include "framed.h"

Canvas Framed(int width, int height, Colour fill) {
  Canvas c(width, height);
  c.FillRoundRect(0, 0, width, height, 10, WithAlpha(0xA0C0FF, 230));
  c.FillRoundRect(2, 2, width - 4, height - 4, 9, fill);
  return c;
}
