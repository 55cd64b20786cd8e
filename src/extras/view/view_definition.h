#pragma once

// Reads view n (0: the view opened last, 1 when none was) from "_view" into gViewPage: the common
// keys, the header, the SET blocks, and the current set from the page memory. False when the page
// does not open: no "_view", a view above 9 (reported), or a missing section. A strict number that
// is missing or malformed, or ":VIEW_0" or the header without "}", throws ViewDataError.
bool ReadViewDefinition(int view);
