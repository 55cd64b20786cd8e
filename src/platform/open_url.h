#pragma once

#include <string_view>

// True for an http:// or https:// address with a host and nothing a shell or a viewer's own
// option parsing could take for more than an address (blanks, quotes, control characters, `;`,
// `|`, `$`, backquotes, angle brackets, backslashes, non-ASCII bytes).
bool IsOpenableAddress(std::string_view address);

// Opens the address (engine text) in the user's viewer: `xdg-open` started with an argument vector,
// never through a shell; a headless run only records it. False when the address is refused or the
// viewer cannot be started.
bool OpenUrl(std::string_view address);

// Starts `xdg-open ADDRESS` without waiting for it.
bool LaunchViewer(const char* address);
