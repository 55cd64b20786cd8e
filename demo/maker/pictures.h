#pragma once

#include <string>

// Each writes its pictures as NAME.png into `folder`; false when a file cannot be written.
bool MakeBackgrounds(const std::string& folder);
bool MakeCharacters(const std::string& folder);
bool MakeSystemParts(const std::string& folder);
bool MakeSystemScreens(const std::string& folder);
bool MakeSymbols(const std::string& folder);
bool MakeBattleParts(const std::string& folder);
bool MakeSettingsParts(const std::string& folder);
bool MakeEventPictures(const std::string& folder);
bool MakeExtrasParts(const std::string& folder);
// Also the frames the movie and the frame animation are encoded from, in `folder`/frames.
bool MakeMovieFrames(const std::string& folder);
// The tree of choices; after MakeBackgrounds and MakeMovieFrames, whose scenes its thumbnails
// shrink.
bool MakeTreeParts(const std::string& folder);
// The staff roll's night sky.
bool MakeRollParts(const std::string& folder);
