/*
 * Rejects a name whose slash-normalised form starts with a slash, holds a colon, or has a ".."
 * component.
 */
#include "common/path_names.h"

#include <algorithm>
#include <string>

#include "common/sjis.h"

bool UsableInPath(std::string_view name) {
  std::string path = BackslashesToSlashes(name);
  if (path.starts_with('/') || FindAsciiByte(path, ':') != std::string::npos) return false;
  size_t start = 0;
  // The <= visits an empty last component too, so "a/.." fails on its final part.
  while (start <= path.size()) {
    size_t end = std::min(FindAsciiByte(path, '/', start), path.size());
    if (std::string_view(path).substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}
