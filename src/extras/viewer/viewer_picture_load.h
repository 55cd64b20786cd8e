#pragma once

#include <string>

// Makes the picture viewer's graph of a seen gallery picture: a "#" name is a
// composite of the background definitions (a base and up to six parts), any
// other name a cached picture. 0 when it shows, replacing the picture shown
// before; 1 when the picture is not seen, is missing or has no width, and the
// picture shown stays.
int LoadViewerCg(const std::string& name);
