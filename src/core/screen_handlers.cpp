/*
 * Defines the shared handler table; each handler starts unbound.
 */
#include "core/screen_handlers.h"

ScreenHandlers gScreenHandlers;
