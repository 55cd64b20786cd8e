#pragma once

// Blends of one soft image into another by the in-memory blend rule (stage/blend_rule.h). They
// work in 32-bit images only; a -1, deleted or 8-bit handle leaves everything as it is, and
// nothing is written outside the destination.

// Every pixel where the mask's blue byte m is not 0: all four bytes of dst blended with src at
// weight m. The three images are read at the same positions, over the size they have in common.
void BlendSoftImageByMask(int dst, int src, int mask);

// The whole of src with its top-left corner at (x, y) of dst: blue, green and red blended at the
// source's alpha, the destination's alpha kept.
void AlphaBlendSoftImage(int dst, int x, int y, int src);

// The same for the w x h rectangle of src at (srcX, srcY), first limited to src.
void AlphaBlendSoftImageRect(int dst, int x, int y, int src, int srcX, int srcY, int w, int h);

// AlphaBlendSoftImage with a result: 1 when either image cannot be read, else 0.
int BlendSoftImage(int dst, int x, int y, int src);

// The picture as it looks blended at (0, 0) over an opaque copy of `under` (every alpha 255): the
// pixels of copying `under` into an opaque image of its size and blending the picture onto that.
// The result is written over the picture when the two have one size, else into a new image of
// under's size that replaces the picture (which is deleted; a picture that cannot be read leaves
// the opaque copy alone). Returns the image holding the result, or the picture unchanged when
// under cannot be read.
int BlendOverOpaque(int picture, int under);
