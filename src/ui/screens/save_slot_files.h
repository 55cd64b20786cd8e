#pragma once

// The save/load screen's changes to slot files, each in the save folder's turn. Each slot file
// changes only whole: a copy replaces its target in one step, a swap exchanges two names (in one
// step where the file system can; else through a third name that the start-up tidy finishes). A
// refused change is reported and leaves every file as it was; false then.

bool DeleteSlotFile(int slot);
bool CopySlotFile(int from, int to);
// CopySlotFile onto a slot the screen shows empty, deciding in the turn that copies: false, with
// nothing copied or reported, when another run's save has taken `to` since.
bool CopySlotFileOntoFree(int from, int to);
// Onto a free slot the file is renamed; onto an occupied one the two files change places.
bool MoveSlotFile(int from, int to);
// The registry's LATEST_SAVE := gLatestSave.
void WriteLatestSave();
