#pragma once

// Authors hear about script errors and missing resources, which play otherwise discards: each
// distinct report is printed once on stderr as "zolt: SCRIPT:LINE: text (gloss)" (UTF-8), at the
// line that first made it, while `always` is set or the registry's error-log switch is on.
void ReportScriptErrorsToAuthor(bool always);
