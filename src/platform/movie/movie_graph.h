#pragma once

#include <string>

// A movie opened as a graph (LoadGraph's door for ".MPG" names); -1 when it cannot be read.
int LoadMovieGraph(const std::string& path);
