#pragma once

#include <optional>
#include <string>
#include <string_view>

// Paths as the folder-archive layer compares them, and the case-blind lookup of the files it
// opens. Engine paths are Shift-JIS; names on disk are UTF-8 or raw bytes.

// `path` made absolute against the current folder: "\" and "/" both separate (a Shift-JIS trail
// byte 0x5C does not), ASCII letters upper-cased, "." dropped, ".." removing the component before
// it. Components are joined by "/", each preceded by one; the root is the empty string.
std::string MakeArchiveFullPath(std::string_view path);

// The path of the entry of `folder` named `name` regardless of ASCII case (a regular file, or a
// folder when `folder_wanted`), or none. Several matches: the exact name, else the first in byte
// order.
std::optional<std::string> FindNameIgnoringCase(const std::string& folder, std::string_view name,
                                                bool folder_wanted);
