#pragma once

// The keyboard shortcuts. Each returns true when the key was used, which ends the input poll; a
// key that passes its condition is used even when its action finds nothing to do.
bool HandleKeyPress(int key);
bool HandleKeyRelease(int key);
