#pragma once

#include <string_view>

// True when two engine paths (where writes go, title_paths.h) name one plain file: two hard links
// to it, as a rename made of a link and an unlink leaves when cut between them. Links at the
// names are not followed.
bool SameFile(std::string_view first, std::string_view second);
