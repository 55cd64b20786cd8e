#pragma once

#include <string>

// The 32 script objects: pictures the script places at one of three depths (their layer key,
// position and alpha are the cells of ScriptObjectRecord). Objects outside 0..31 are reported and
// ignored.

// OBJ_SET: object k shows the picture at (x, y) over the characters, opaque.
void SetScriptObject(int k, const std::string& name, int x, int y);

// OBJ_DEL: frees object k, or all of them for 255 or -1.
void DeleteScriptObject(int k);

// After a loaded game: every object with a layer key gets its picture again by name.
void ReloadScriptObjects();

// The rebuild: every object with a name takes its picture again, with a new graph.
void ReloadNamedScriptObjects();
