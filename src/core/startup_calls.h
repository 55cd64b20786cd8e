#pragma once

#include <string>

#include "common/late_call.h"

// What start-up and the new-game reset ask of the subsystems above the core; each binds its
// function when it is built, and an unbound call does nothing.
struct StartupCalls {
  // Builds the window menu (mode 1: at start-up).
  LateCall<void(int mode)> BuildWindowMenu;
  // Slot 0 reads the system data file.
  LateCall<void(int slot)> LoadGame;
  // Shows a start-up error on the screen and waits for a key or a click.
  LateCall<void(const std::string& text)> ShowBlockingMessage;
  // Sets up the sound channels and the music streamer on the started sound device.
  LateCall<void()> InitSound;
  // "_sys_mes" and "_system".
  LateCall<void()> LoadSystemDefinitions;
  // The message window's parts and quick buttons.
  LateCall<void()> LoadSystemParts;
  // Takes the message font atlas from a "_FONTSET.ZLK" whose header and size match; false when
  // it cannot, and the atlas is then built.
  LateCall<bool(const std::string& path)> LoadFontAtlas;
  // Renders the message font atlas and writes "_FONTSET.ZLK".
  LateCall<void()> BuildFontAtlas;
  LateCall<void(int mode)> BuildHiraganaCache;
  // The extras' master picture list from "_view".
  LateCall<void()> BuildCgList;
  // The cached picture of a name; an empty name empties the cache.
  LateCall<int(const std::string& name)> LoadImageCached;
  // Makes every graph again from the kept soft images (mode 0: all of them).
  LateCall<void(int mode)> RebuildGraphics;
  // Rebuilds every graph after the library rebuilt its device.
  LateCall<void()> RestoreGraphicsCallback;
  LateCall<void()> RunTitleInitHook;
  LateCall<void()> ClearBacklog;
};

extern StartupCalls gStartupCalls;
