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
  if (!MakeBackgrounds(argv[1]) || !MakeCharacters(argv[1]) || !MakeSystemParts(argv[1]) ||
      !MakeSystemScreens(argv[1]) || !MakeSymbols(argv[1]) || !MakeBattleParts(argv[1]) ||
      !MakeMovieFrames(argv[1]) || !MakeTreeParts(argv[1]) || !MakeRollParts(argv[1])) {
    std::fprintf(stderr, "demo_pictures: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
