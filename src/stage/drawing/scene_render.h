#pragma once

// The current scene drawn once more, in memory, into gScreenCapture (stage/screen_capture.h): a
// screen-size ARGB soft image for save thumbnails, kept until the next render. Pictures blend by
// the in-memory rule; the message text, emotion symbols, objects over the window, the click-wait
// icon and the quick buttons are left out, and characters show without their alphas and scales.
// The character caches are emptied and found again by name on the way, as the screen shows them.
void RenderSceneToSoftImage();
