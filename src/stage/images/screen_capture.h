#pragma once

// The current scene drawn once more in memory (a screen-size ARGB soft image) for save
// thumbnails; -1 when none is kept.
inline int gScreenCapture = -1;
