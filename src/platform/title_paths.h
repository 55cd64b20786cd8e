#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Engine paths are Shift-JIS text with "\" (or "/") separators, relative to the install folder or
// absolute, and case-insensitive as on the original platform. On disk names are UTF-8.

// The host path of an existing file: UTF-8, "/" separators, every component that exists matched
// ignoring ASCII case; components that do not exist (yet) are kept as given. When the bytes name an
// existing file as they stand they are used unchanged.
std::string HostPath(std::string_view engine_path);

// For reading: with a writable fallback in use, a file that exists there wins over the install
// folder's copy.
std::string HostReadPath(std::string_view engine_path);
// For creating and writing: inside the writable fallback when the install folder is read-only.
std::string HostWritePath(std::string_view engine_path);

// A host path (UTF-8) as the engine sees it. A path without an exact Shift-JIS form gets a
// stand-in ("?" for each character that has none), which HostPath maps back to the host path,
// also as the start of a longer path, for the rest of the run.
std::string EnginePathFromHost(std::string_view host_path);

// Decides where writes go: the current (install) folder when files can be made in it and in its
// `folder` (an engine path inside it) where that exists, else $XDG_DATA_HOME/zolt/<title>/
// (default ~/.local/share/zolt/<title>/). Call after the current folder is the install folder.
// `title` is engine text; it is reduced to a safe folder name.
void ChooseWritableLocation(std::string_view title, std::string_view folder);
// Redirects writes below `install` into `fallback` (created when missing); an empty fallback
// writes to the install folder itself.
void SetWritableFallback(const std::filesystem::path& install,
                         const std::filesystem::path& fallback);
