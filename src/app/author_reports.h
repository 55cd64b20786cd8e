#pragma once

// Authors hear about script errors and missing resources, which play otherwise discards: each
// distinct report is printed once on stderr as "zolt: SCRIPT:LINE: text (gloss)" (UTF-8), at the
// line that first made it, while `always` is set or the registry's error-log switch is on. A
// definition file's fault is placed at its own line, "FILE:LINE: text (gloss; read at
// SCRIPT:LINE)".
void ReportScriptErrorsToAuthor(bool always);
