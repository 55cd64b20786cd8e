#pragma once

#include <string>

// BG and the layers' restores: shows the named background. The empty name does nothing at all;
// "S" and three colour characters is a screen-size colour; "#NAME" a composite of the background
// definitions (a base and up to nine parts); anything else a picture. While the zoom is armed
// or shown the background becomes the zoomable composite. trans is a transition code, -1 none.
void LoadBackground(const std::string& name, int trans);

// The rebuild: the still background lets go of its picture, so that the next LoadBackground makes
// its graph again even when the image cache hands back the same picture.
void ForgetStillBackground();
