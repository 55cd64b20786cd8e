#pragma once

#include <string_view>

// Fills `slot` with the compiled script `name` (case ignored) from the script archives, the third
// first; slot 0 also takes the entry's read-flag base. The slot's pc and name stay.
// Returns 0 loaded, 1 no archive holds the name, 2 the entry is damaged (reported); on 1 and 2
// nothing changes.
int LoadScriptFromArchive(std::string_view name, int slot);

// Whether a script archive holds `name` (case ignored), for files a title may leave out.
bool ScriptExists(std::string_view name);

// Loads `name` into `slot` and starts it at pc 0 under its upper-cased name; a load into slot 0
// posts the sequence line (the calling scripts, then `name`, joined by "→"). Returns 0, or 1 with
// a report, the slot keeping its previous script, pc and name.
int LoadScript(std::string_view name, int slot);
