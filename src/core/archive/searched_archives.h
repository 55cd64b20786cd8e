#pragma once

#include <string>

// The archives a lookup goes through, to follow "not found" in an author's report:
// " in zt_cv3.zlk, zt_cv.zlk" (in lookup order), or ": the title has no zt_cv*.zlk".
std::string VoiceArchivesSearched();
std::string SoundEffectArchivesSearched();
std::string PictureArchivesSearched();  // the PNG folder archives, then the picture tables
std::string ScriptArchivesSearched();
