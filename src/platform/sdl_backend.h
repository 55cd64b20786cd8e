#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

// The real window (SDL video, a paced present of the back buffer, the window menu). nullptr, with
// the reason in `error`, when no display can be opened.
std::unique_ptr<Backend> MakeSdlBackend(std::string* error);
