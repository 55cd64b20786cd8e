#pragma once

#include <string_view>

// The only ways a picture name becomes pixels or is tested. Lookups ignore ASCII case; a PNG in a
// PNG folder archive (higher numbers first) wins over the graphic table archives (higher numbers
// first, the first entry of a name within one).

// A new ARGB soft image owned by the caller, or -1 when no archive holds the picture.
int LoadGraphic(std::string_view name);
// The same; the system-part loaders call it.
int LoadGraphicFlagged(std::string_view name);

// 1 when the name can be shown: a composite set definition ("#" names), a plain-colour background
// ("S" and three more characters), a PNG of a folder archive or an entry of a graphic archive.
int GraphicExists(std::string_view name);
