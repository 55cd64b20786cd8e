#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writers of the engine's table archives, used by the tests and by `zlk`.

struct TableArchiveEntry {
  std::string name;  // stored as given (the engine upper-cases on reading)
  std::vector<uint8_t> data;
};

// A script archive ("ZTN0", or "ZTE0" with every entry byte from 16 on scrambled). Entries are
// compiled scripts; each read-flag base is the previous base plus the previous script's source
// line count (its uint16 at offset 12), starting at 0. E = longest name + 13.
std::vector<uint8_t> WriteScriptArchive(const std::vector<TableArchiveEntry>& entries,
                                        bool scrambled);

// A graphic archive ("ZTG1"; entries are pictures in the archive image codec) or a music archive
// ("ZTB1"; entries "M01".. are music streams). E = longest name + 9.
std::vector<uint8_t> WriteGraphicArchive(const std::vector<TableArchiveEntry>& entries);
std::vector<uint8_t> WriteMusicArchive(const std::vector<TableArchiveEntry>& entries);

// The stored form of an entry of a scrambled archive.
void ScrambleScriptEntry(std::vector<uint8_t>& entry);
