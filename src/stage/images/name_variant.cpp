#include "stage/images/name_variant.h"

#include <string_view>
#include <vector>

#include "common/sjis.h"
#include "core/config/sprite_sets.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

constexpr size_t kBodyCells = 1000 - SysBodyVariant;

// Whether the match of `word` at `at` lies inside a longer body word found around it.
bool InsideLongerWord(std::string_view name, size_t at, std::string_view word,
                      const std::vector<std::string>& bodies) {
  for (const std::string& other : bodies) {
    if (other.size() <= word.size()) continue;
    size_t from = at + word.size() > other.size() ? at + word.size() - other.size() : 0;
    for (size_t found = FindText(name, other, from); found != std::string_view::npos && found <= at;
         found = FindText(name, other, found + 1)) {
      if (found + other.size() >= at + word.size()) return true;
    }
  }
  return false;
}

// The first place where the word stands on its own; npos when none.
size_t FindBodyWord(std::string_view name, std::string_view word,
                    const std::vector<std::string>& bodies) {
  size_t at = FindText(name, word);
  while (at != std::string_view::npos && InsideLongerWord(name, at, word, bodies)) {
    at = FindText(name, word, at + 1);
  }
  return at;
}

}  // namespace

std::string ApplyNameVariant(const std::string& name) {
  const NameVariants& variants = gNameVariants;
  for (size_t p = 0; p < variants.prefixes.size() && p < kBodyCells; ++p) {
    int32_t choice = gSystemVariables[SysBodyVariant + p];
    if (choice == 0 || FindText(name, variants.prefixes[p]) == std::string::npos) continue;
    // The body word the name holds first; of two at one place, the earlier in the list.
    const std::vector<std::string>& bodies = variants.bodies[p];
    size_t at = std::string::npos;
    size_t length = 0;
    for (const std::string& word : bodies) {
      size_t found = FindBodyWord(name, word, bodies);
      if (found < at) {
        at = found;
        length = word.size();
      }
    }
    if (at == std::string::npos || choice < 1 || static_cast<size_t>(choice) > bodies.size()) {
      return name;
    }
    std::string result = name;
    result.replace(at, length, bodies[choice - 1]);
    return result;
  }
  return name;
}
