#pragma once

#include <string>

// A replay entry's scene played as normal script play (S1 = 2), from the page that returns when
// it ends. `script_text` is a script name, or a script name and a label joined by ".". A script
// that cannot be loaded is reported and the page stays.
void StartSceneReplay(const std::string& script_text);

// The end of a replay (END or a return at call depth 1, EXIT_KAISO, a JMP, the end-recollection
// dialog): the script that opened the page resumes where it was and the page opens again, or,
// for a replay from the selection tree, the tree continues.
void ReturnToView();
