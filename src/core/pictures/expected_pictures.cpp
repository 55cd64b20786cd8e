/*
 * Loads pictures through LoadGraphic and reports every name no archive holds as a kind-1 script
 * error that lists the archives searched.
 */
#include "core/pictures/expected_pictures.h"

#include <string>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/archive/searched_archives.h"
#include "core/pictures/graphic_lookup.h"

void ReportMissingPicture(std::string_view name) {
  ReportScriptError(1, "GRA:" + std::string(name) + Sjis(" がない"),
                    "picture " + std::string(name) + " not found" + PictureArchivesSearched());
}

int LoadExpectedGraphic(std::string_view name) {
  // An empty name returns -1 before any lookup and is never reported.
  if (name.empty()) return -1;
  const int image = LoadGraphic(name);
  if (image == -1) ReportMissingPicture(name);
  return image;
}
