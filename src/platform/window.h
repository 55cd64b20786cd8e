#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/backend.h"

// The library's window, its start and end, and the per-frame calls around the present. Settings
// made before the start are kept and applied when the window opens. Once the window has been
// closed (or the library ended), every call here does nothing harmful and reports success.

// Library start: opens the window at the graphics mode. 0, or -1 when it cannot start.
int DxLib_Init();
// Library end: deletes every graph (closing its movie and the movie's file) and closes the window.
int DxLib_End();
// Hands window events to the input model, which ends a frame. 0, or -1 once the window has been
// closed.
int ProcessMessage();
// The frames ended since the window opened: one for each ProcessMessage that took the window's
// events (a turn of the game's loop, a step of a picture scroll, 16 ms of WaitKey). The scripted
// input, the screenshots and the frame limit count these.
int64_t FramesDone();
// Called as each frame ends (an empty hook: none), with its number.
void SetFrameEndHook(std::function<void(int64_t frame)> hook);
// Presents the back buffer; returns after the next vertical retrace.
int ScreenFlip();
// Called after each present of ScreenFlip (an empty hook: none), with the back buffer as shown.
void SetPresentHook(std::function<void()> hook);
// Waits until every key and button is released and then for a new press (or the window closing,
// or, headless, the end of the scripted input), ending a frame every 16 ms.
int WaitKey();

// The graphics mode (the back buffer's size). 0 done, -1 failed (the old mode stays). Colour
// depths other than 16 and 32 fail; the back buffer is 32-bit either way.
int SetGraphMode(int width, int height, int bits, int refresh_rate);
// TRUE a window, FALSE full screen on the desktop's mode. 0 done, -1 failed.
int ChangeWindowMode(bool windowed);
// 0 a normal window, 2 without a border.
int SetWindowStyleMode(int style);
int SetWindowPosition(int x, int y);
// The window's size as a factor of the graphics mode; the second factor is ignored (-1.0: same).
int SetWindowSizeExtendRate(double rate, double rate_y = -1.0);
// The factor now, as the player may have changed it by resizing the window.
double GetWindowSizeExtendRate();
// Whether the player may resize the window.
int SetWindowSizeChangeEnableFlag(bool enable, bool fit_to_screen);
int SetMainWindowText(std::string_view title);  // engine text

// The refresh rate of the window's display; an unknown rate (0 or 1) reads as 60.
int GetRefreshRate();
void GetDesktopSize(int* width, int* height);
void GetWorkAreaSize(int* width, int* height);
// Display mode `index` of the window's display: 0, or -1 past the last one.
int EnumDisplayMode(int index, DisplayMode* mode);

// Called after the library has rebuilt its drawing device.
void SetRestoreGraphCallback(void (*callback)());
void RunRestoreGraphCallback();

// A message to the player outside the game's own screens: a message box where a window system
// exists, stderr when headless. Engine text.
void ShowMessageBox(std::string_view text);
