#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The user's message file "メッセージ.txt" in the install folder, shown in the character viewer's
// text window: line 1 the speaker, the rest the text, laid out like a message page.

// Time stamp of the file last loaded (nanoseconds), 0 none. Kept while the viewer is closed, so
// a reopening always reads the file again.
inline int64_t gMessageTime = 0;

// The file's bytes as lines, split at LF with a CR before it dropped; a last line without an end
// counts, an end after the last line adds none.
std::vector<std::string> SplitMessageLines(std::span<const uint8_t> bytes);

// Mode 0 (the viewer opens): loads the file, or the built-in help when there is none. Mode 1
// (every frame the text window shows): the same, only when the file's stamp grew, or the help
// once the file is gone.
void PollMessageFile(int mode);
