#pragma once

#include <string>

// BG and the layers' restores: shows the named background. The empty name does nothing at all;
// "S" and three colour characters is a screen-size colour; "#NAME" a composite of the background
// definitions (a base and up to nine parts); anything else a picture. While the zoom is armed
// or shown the background becomes the zoomable composite. trans is a transition code, -1 none.
void LoadBackground(const std::string& name, int trans);

// The background shows a scroll's final view, the layer's own picture (gScrollViewImage), under
// the scrolled picture's name: the next background frees it, a rebuild makes its graph again from
// it, and a loaded game shows the named picture itself.
void ShowScrollView(const std::string& name, int image);

// The rebuild: the still background's graph made again, from the scroll's view while it is shown,
// else by loading the background's name.
void ReloadStillBackground();

// The rebuild: the still background lets go of its picture, so that the next LoadBackground makes
// its graph again even when the image cache hands back the same picture.
void ForgetStillBackground();
