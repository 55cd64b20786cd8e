/*
 * Opens the host path for writing, truncated, writes each line with CR LF, and reports whether any
 * write or the close failed.
 */
#include "core/startup/text_lines.h"

#include <fstream>

#include "platform/title_paths.h"

bool SaveTextLines(std::string_view path, const std::vector<std::string>& lines) {
  std::ofstream file(HostWritePath(path), std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) file << line << "\r\n";
  file.close();
  return !file.fail();
}
