/*
 * Helpers shared by the seed writers: turning text into bytes and writing each target's seeds as
 * numbered files in that target's folder.
 */
#include "seed_files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

// A char array passed here becomes a view through strlen, so its bytes stop at the first NUL.
Bytes ToBytes(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

void WriteSeeds(const std::filesystem::path& out, const char* target,
                const std::vector<Bytes>& seeds) {
  std::filesystem::create_directories(out / target);
  for (size_t i = 0; i < seeds.size(); ++i) {
    std::ofstream file(out / target / ("seed" + std::to_string(i)), std::ios::binary);
    file.write(reinterpret_cast<const char*>(seeds[i].data()),
               static_cast<std::streamsize>(seeds[i].size()));
    if (!file) {
      std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", (out / target).c_str());
      std::exit(1);
    }
  }
}
