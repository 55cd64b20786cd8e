/*
 * Initializes fontconfig on the first call only, through a function-local static, and registers
 * FcFini to run at exit.
 */
#include "platform/text/fontconfig_start.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

void StartFontconfig() {
  static const bool started = [] {
    FcInit();
    std::atexit(FcFini);
    return true;
  }();
  (void)started;
}
