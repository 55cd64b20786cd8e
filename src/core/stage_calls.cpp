/*
 * Provides the storage for gStageCalls, the one table that every core and script caller shares.
 */
#include "core/stage_calls.h"

StageCalls gStageCalls;
