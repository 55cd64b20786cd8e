#pragma once

#include <string>

// The archives a lookup goes through, named for an author's report: "zt_cv.zlk, zt_cv3.zlk", or
// "no zt_cv*.zlk" when the title holds none of them.
std::string VoiceArchivesSearched();
std::string SoundEffectArchivesSearched();
std::string PictureArchivesSearched();  // the PNG folder archives, then the picture tables
std::string ScriptArchivesSearched();
