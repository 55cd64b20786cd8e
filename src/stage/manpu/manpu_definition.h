#pragma once

#include <functional>
#include <string>

// Attaches the emotion symbol name to standing position slot (0..4): its section of "_object"
// (or "_manpu" when that cannot be loaded; ":$" + name while skipping, when there is one) loads
// the frames and compiles into the slot's program. The empty name removes the slot's symbol; the
// name already asked for does nothing. restore is 1 from the game loader: the symbol starts
// without holding the script.
void SetManpu(const std::string& name, int slot, int restore);

// Test hook: when set, it runs in place of SetManpu.
inline std::function<void(const std::string& name, int slot, int restore)> gSetManpuTestHook;
