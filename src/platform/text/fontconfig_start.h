#pragma once

// Loads fontconfig's configuration once and frees it when the process exits, so that a run leaves
// nothing of fontconfig behind for the leak checker to look up. Call before any other fontconfig
// call.
void StartFontconfig();
