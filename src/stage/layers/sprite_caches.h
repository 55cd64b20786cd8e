#pragma once

#include <string>

// The two character caches: 40 base pictures and 40 part pictures with their graphs. An entry
// not asked for in a while is freed (bases after 10 lookups, parts after 39); an entry a
// character slot names is kept whatever its age and is never handed to another picture (after a
// flush it stays empty), so a slot never draws another slot's picture however many characters
// change in one frame.

// The base cache index of the named picture, loaded on a miss; -1 when it cannot be loaded. The
// empty name empties the cache and returns -1.
int LoadSpriteImage(const std::string& name);

// The same for a new picture of slot `replacing`, whose current entry may make room for it.
int LoadSpriteImageForSlot(const std::string& name, int replacing);

// The part cache index of the named picture; -1 when it cannot be loaded. The empty name empties
// the cache and returns -1.
int LoadSpritePart(const std::string& name);
