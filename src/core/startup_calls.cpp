/*
 * The single shared table of start-up calls that the subsystems bind.
 */
#include "core/startup_calls.h"

StartupCalls gStartupCalls;
