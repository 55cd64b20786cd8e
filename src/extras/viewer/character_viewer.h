#pragma once

#include <cstdint>
#include <string>

#include "extras/view/view_page.h"

// The character viewer (an extras page of type 4): a character, body, face and
// background picked with arrow selectors and shown over the background, alone,
// on three standing positions, or as one tall picture scrolled vertically, with
// a text window showing the user's message file.

// The character a slot shows (CHR_FIX's when fixed); an empty one outside the table.
const ViewCharacter& SlotCharacter(int slot);

// "なし", the empty standing position, and "？？？", a character still locked
// by CONDITION.
bool IsNoCharacter(const std::string& name);
bool IsUnknownCharacter(const std::string& name);

// The upper-cased sprite name of the slot's choice (fixed choices of CHR_FIX
// win).
std::string ComposeViewerSpriteName(int slot);
// 0: the characters (1 when a picture is missing; nothing changes then); 1: the
// background; 2: the labels' graphs made again.
int ApplyViewerSelection(int mode);
