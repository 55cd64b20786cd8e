// Draws the sample title's pictures into a folder: demo_pictures OUT_DIR.
#include <cstdio>
#include <filesystem>

#include "pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: demo_pictures OUT_DIR\n");
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  // In this order: a maker may shrink pictures an earlier one wrote.
  const auto makers = {
      MakeBackgrounds, MakeCharacters,  MakeSystemParts,   MakeSystemScreens,
      MakeSymbols,     MakeBattleParts, MakeSettingsParts, MakeMovieFrames,
      MakeTreeParts,   MakeRollParts,   MakeEventPictures, MakeExtrasParts,
  };
  for (auto make : makers) {
    if (!make(argv[1])) {
      std::fprintf(stderr, "demo_pictures: cannot write into %s\n", argv[1]);
      return 1;
    }
  }
  return 0;
}
