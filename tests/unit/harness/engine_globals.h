#pragma once

#include <string>
#include <vector>

// The engine's globals as a new process has them. KeepEngineGlobals takes their values (before the
// first test); RestoreEngineGlobals puts them back.
void KeepEngineGlobals();
void RestoreEngineGlobals();
// The names of the globals kept, as the headers declare them.
std::vector<std::string> KeptEngineGlobalNames();
