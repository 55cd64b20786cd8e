#pragma once

#include <filesystem>

// The per-user folders of the XDG base directory rules, each with its documented default when the
// variable is unset or not an absolute path.
std::filesystem::path XdgConfigHome();  // $XDG_CONFIG_HOME, else ~/.config
std::filesystem::path XdgDataHome();    // $XDG_DATA_HOME, else ~/.local/share
// $XDG_RUNTIME_DIR, else the system temp folder.
std::filesystem::path XdgRuntimeDir();
