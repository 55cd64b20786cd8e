#pragma once

#include <string_view>

// The name-entry dialog's field and what its OK, Enter and Esc do to the player names
// (gConfigTexts 0..3, their defaults 10..13; gNameEntryMode names the one edited).

// Makes and activates the field: at most 12 bytes, Esc cancels.
void OpenNameField();
void CloseNameField();
// Once a frame: a field that was reset is made again; Enter accepts, Esc restores the default
// name and closes. True while typing goes on.
bool PollNameField();
// OK or Enter: an empty text takes the default name; a text of double-byte characters only
// becomes the name, is saved and the dialog closes; any other text empties the field and the
// dialog stays open.
void AcceptTypedName();
// True when the text is double-byte characters only (as lead-byte steps of two bytes).
bool IsDoubleByteOnly(std::string_view text);

// S6 and the names-changed flag from the four names, then the names from the edited one to the
// fourth into the registry as "NAME1".."NAME4".
void SavePlayerNames();
