#pragma once

#include <string_view>

// Sends slot 0 to `target`, a script name optionally followed by ":" and a label; with `call`
// the current place is pushed as a call frame first. Returns 0 done, 1 failed (reported; the
// call stack and slot 0 stay as they were). A label the script lacks is reported and the script
// starts at its beginning.
int JumpToScript(std::string_view target, bool call);

// Moves slot 0 to a label of its script. Returns 0, or 1 with a report when there is none.
int JumpToLabel(std::string_view label);
