#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The per-user registry values of the engine, kept in an INI file: registry.ini in
// $XDG_CONFIG_HOME/zolt/ (default ~/.config/zolt/). Registry key "Software\<key>" with section S
// is the INI section [Software\<key>\S]; integers are stored as decimal text, texts as their raw
// Shift-JIS bytes with bytes below 0x20, "\" and "%" written as %XX.
//
// Key, section and value names are escaped the same way (plus "[", "]" and "="), so a name taken
// from a title's configuration stays one name: it can never reach another key or break the file.

// The file's place.
std::filesystem::path RegistryFilePath();

// One registry key below "Software\", read and written like the component library's
// registry-backed INI file. Every call reads the file afresh; every write replaces it atomically
// (temporary file, then rename), keeping all other lines as they were. The file is read no
// further than its first MiB, far more than any title's values take: of a longer file (none the
// engine writes) the lines beyond are neither read nor written back.
class RegIniFile {
 public:
  explicit RegIniFile(std::string_view key) : key_(key) {}

  // A missing value, a missing or unreadable file, or text that is not a decimal 32-bit integer
  // gives default_value.
  int32_t ReadInteger(std::string_view section, std::string_view name, int32_t default_value) const;
  // A missing value or a damaged escape gives default_value.
  std::string ReadString(std::string_view section, std::string_view name,
                         std::string_view default_value) const;

  // False when the file cannot be written; the old file is then left as it was.
  bool WriteInteger(std::string_view section, std::string_view name, int32_t value) const;
  bool WriteString(std::string_view section, std::string_view name, std::string_view value) const;

 private:
  std::string key_;
};
