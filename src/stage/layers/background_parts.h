#pragma once

#include <string>

// The background-part cache: ten part pictures of still composite backgrounds with their graphs.
// An entry not asked for by ten part loads in a row is freed.

// The entry index of the named part, loaded on a miss; -1 when it cannot be loaded. The empty
// name empties the cache and returns 0.
int LoadBackgroundPart(const std::string& name);
