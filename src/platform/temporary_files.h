#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

// The temporaries of files the engine replaces: "<target>.<pid>.<n>" beside the target, a name
// new to the writer (its process id and a count) and created only when nothing is there, so a
// file or a link found at such a name is never followed, written or truncated.

// Creates a temporary for `target` with `create`(name), which must make exactly that name and
// fail with errno EEXIST when the name is taken; the next name is then tried. The name made, or
// empty when none could be.
std::string CreateTemporary(const std::string& target,
                            const std::function<bool(const std::string& name)>& create);
// Opens a new temporary for `target` for writing (O_CREAT | O_EXCL | O_NOFOLLOW, `mode` under
// the umask); the descriptor, or -1. `name` receives the temporary's name.
int OpenTemporary(const std::string& target, mode_t mode, std::string& name);

// Removes from `folder` the temporaries whose target's file name `is_target` accepts and whose
// writer is no longer running (a killed run's); a live writer's, of a run side by side, stays.
// Whatever else than a plain file has such a name (a link a title holds) is no writer's and goes
// too; a link is removed itself, never followed.
void RemoveOrphanedTemporaries(const std::string& folder,
                               const std::function<bool(std::string_view target)>& is_target);
// The same for the one file `target` (a host path), its name matched ignoring ASCII case as the
// engine's paths are.
void RemoveOrphanedTemporariesOf(const std::string& target);
