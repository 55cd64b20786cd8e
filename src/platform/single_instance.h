#pragma once

#include <string_view>

// The single-instance guard: an exclusive lock on a file named after `name` in $XDG_RUNTIME_DIR
// (else the temp folder). False when another process holds it ("already exists"). The system
// drops the lock when its holder ends, even by a crash.
bool AcquireSingleInstance(std::string_view name);
void ReleaseSingleInstance();
