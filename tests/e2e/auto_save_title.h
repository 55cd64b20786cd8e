#pragma once

#include <cstdint>
#include <string>

#include "e2e_title.h"

// A title whose choices auto-save on page 4 of three by two slots, so the first auto-save lands
// on slot 19, with 40 x 30 thumbnails and the choice buttons about y 300.
inline void WriteAutoSaveConfig(E2eTitle& title) {
  title.WriteConfig(E2eTitle::DefaultFields() + "choice_center_y = 300\n" +
                    "text_window = 24, 30, 20, 3, 600, 120, 100, 40, 560, 100, 20, 10\n"
                    "save_thumbnail = 40, 30, 0, 0\n"
                    "save_columns = 3\nsave_rows = 2\nauto_save_page = 4\n");
}

// The choice buttons "sys_sel" (`button`) and "sys_sel2" join the pictures added, which are then
// packed; the start script and the routes "route_a", "route_b" and "not_loaded", which wait a
// minute, are compiled and packed; the logs are switched on.
inline void FinishAutoSaveTitle(E2eTitle& title, const std::string& start, uint32_t button) {
  title.AddFlatPicture("sys_sel", 400, 40, button);
  title.AddFlatPicture("sys_sel2", 400, 40, 0xE0C040);
  title.PackPictures();
  title.AddSource("_start", start);
  for (const char* route : {"route_a", "route_b", "not_loaded"}) {
    title.AddSource(route, "@SLEEP 60000\n");
  }
  title.PackScripts();
  title.SwitchLogsOn();
}
