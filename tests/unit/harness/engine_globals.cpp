// Every global the engine's headers declare, with the value it had when the tests began.
#include "engine_globals.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "common/confirm_texts.h"
#include "common/late_call.h"
#include "common/manpu_names.h"
#include "common/mask_image.h"
#include "common/message_state.h"
#include "common/message_window.h"
#include "common/moving_pictures.h"
#include "common/routing.h"
#include "common/screen_origin.h"
#include "core/archive/archive_tables.h"
#include "core/config/game_config.h"
#include "core/config/library_settings.h"
#include "core/config/registry_settings.h"
#include "core/config/sprite_sets.h"
#include "core/config/text_speed.h"
#include "core/extras_calls.h"
#include "core/input/input_globals.h"
#include "core/input/input_poll.h"
#include "core/loop/frame_clock.h"
#include "core/loop/frame_loop.h"
#include "core/loop/screen_mode.h"
#include "core/loop/script_mode.h"
#include "core/pictures/debug_font.h"
#include "core/pictures/debug_panes.h"
#include "core/pictures/glyph_canvas.h"
#include "core/pictures/heart_picture.h"
#include "core/stage_calls.h"
#include "core/startup/initialize_game.h"
#include "core/startup/message_font_setup.h"
#include "core/startup/new_game.h"
#include "core/startup/sound_device.h"
#include "core/ui_calls.h"
#include "extras/battle/battle_state.h"
#include "extras/replay_origin.h"
#include "extras/seltree/seltree_screen.h"
#include "extras/staff_roll/staff_roll_state.h"
#include "extras/view/cg_master_list.h"
#include "extras/view/view_page.h"
#include "extras/view/view_screen.h"
#include "extras/viewer/character_viewer_state.h"
#include "extras/viewer/message_file.h"
#include "extras/viewer/picture_viewer_state.h"
#include "script/call_stack.h"
#include "script/choice_table.h"
#include "script/command_table.h"
#include "script/compiler/compiler_state.h"
#include "script/compiler/script_sources.h"
#include "script/interpreter.h"
#include "script/script_slots.h"
#include "script/step_loop.h"
#include "script/variables.h"
#include "sound/background_voice.h"
#include "sound/loop_sounds.h"
#include "sound/music.h"
#include "sound/sound_channels.h"
#include "sound/sound_volume.h"
#include "sound/text_sounds.h"
#include "sound/voice_rules.h"
#include "sound/wady_player.h"
#include "stage/drawing/draw_screen.h"
#include "stage/drawing/graphics_rebuild.h"
#include "stage/drawing/message_window_drawing.h"
#include "stage/images/device_probe.h"
#include "stage/images/image_cache.h"
#include "stage/images/screen_capture.h"
#include "stage/layers/background_zoom.h"
#include "stage/layers/layer_names.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/shake_state.h"
#include "stage/manpu/manpu_definition.h"
#include "stage/manpu/manpu_drawing.h"
#include "stage/manpu/manpu_slot_ops.h"
#include "stage/manpu/manpu_slots.h"
#include "stage/movies/anim_state.h"
#include "stage/movies/frame_animation.h"
#include "stage/movies/movie_background.h"
#include "stage/movies/picture_scroll.h"
#include "stage/transitions/screen_transition.h"
#include "ui/backlog/backlog.h"
#include "ui/backlog/backlog_list.h"
#include "ui/backlog/page_back.h"
#include "ui/choice/choice_buttons.h"
#include "ui/choice/click_map.h"
#include "ui/definitions/system_definitions.h"
#include "ui/font/font_atlas.h"
#include "ui/font/gaiji.h"
#include "ui/font/glyph_entries.h"
#include "ui/font/hiragana_cache.h"
#include "ui/message/message_page.h"
#include "ui/message/read_tracking.h"
#include "ui/message/text_events.h"
#include "ui/save/load_game.h"
#include "ui/save/save_game.h"
#include "ui/save/save_rings.h"
#include "ui/save/save_state.h"
#include "ui/save/system_data_file.h"
#include "ui/screens/confirm_dialog.h"
#include "ui/screens/save_screen.h"
#include "ui/screens/system_menu_texts.h"
#include "ui/screens/system_popup.h"
#include "ui/settings/config_screen.h"
#include "ui/window/quick_buttons.h"
#include "ui/window/system_parts.h"

namespace {

// One entry per KEEP line: the global's name as written in the source, and a closure holding a
// reference to the global that puts back its starting state.
struct KeptGlobal {
  std::string name;
  std::function<void()> restore;
};

// Chosen for copyable globals: the init-capture copies the value at the moment Keep runs, and
// restore assigns that copy back. Types derived from LateCallTable are excluded, so they reach the
// table overload below by conversion to the base reference instead of being copied.
template <typename T>
requires(!std::is_base_of_v<LateCallTable, T> && std::is_copy_assignable_v<T>) KeptGlobal
    Keep(const char* name, T& global) {
  return {name, [&global, initial = global] { global = initial; }};
}

// Holds what cannot be copied (a file mapping): empty at start.
template <typename T>
requires(!std::is_base_of_v<LateCallTable, T> && !std::is_copy_assignable_v<T>) KeptGlobal
    Keep(const char* name, T& global) {
  // Restore assigns a value-initialised T, so such a type must be default-constructible and
  // move-assignable; whatever it held before the tests began is not brought back.
  return {name, [&global] { global = T{}; }};
}

// A built-in array cannot be assigned as a whole, so its elements are copied into a std::array
// when Keep runs and copied back on restore. Being more specialised than the T& templates, this
// overload wins for every array global.
template <typename T, size_t N>
KeptGlobal Keep(const char* name, T (&global)[N]) {
  std::array<T, N> initial;
  // std::copy works element by element, so only T itself needs to be copy-assignable.
  std::copy(global, global + N, initial.begin());
  return {name, [&global, initial] { std::copy(initial.begin(), initial.end(), global); }};
}

// Nothing is bound before the tests begin.
KeptGlobal Keep(const char* name, LateCallTable& table) {
  // Restore unbinds every entry instead of copying the table, so a binding made during a test is
  // dropped.
  return {name, [&table] { table.UnbindAll(); }};
}

// Made by an engine call, never at start.
template <typename T>
KeptGlobal Keep(const char* name, std::unique_ptr<T>& global) {
  // reset deletes the object the pointer owns, if any, so an object made during one test does not
  // outlive the restore.
  return {name, [&global] { global.reset(); }};
}

// #global turns the argument into the name stored in the entry, and the push goes to a vector
// named kept that must be in scope where the macro is used. The overload is picked from the
// global's type at compile time, so a global that fits none of them, such as an uncopyable type
// with no default constructor, stops this file compiling.
#define KEEP(global) kept.push_back(Keep(#global, global))

// The list is a function-local static built by an immediately invoked lambda on the first call, so
// each Keep captures the values the globals hold at that moment and later calls reuse the same
// list. The language makes that first initialisation thread-safe.
std::vector<KeptGlobal>& Kept() {
  static std::vector<KeptGlobal> kept = [] {
    // This local vector, also named kept, shadows the static being initialised and is the one KEEP
    // pushes into.
    std::vector<KeptGlobal> kept;
    // Every closure writes only its own global, so entries are independent and are restored one
    // after another in this order.
    KEEP(gConfirmTexts);
    KEEP(gConfirmPicture);
    KEEP(gNameEntryMode);
    KEEP(gMaskImageName);
    KEEP(gMaskImage);
    KEEP(gTextState);
    KEEP(gAutoMode);
    KEEP(gAutoWait);
    KEEP(gSkipMode);
    KEEP(gReadSkip);
    KEEP(gSkipKeyHeld);
    KEEP(gClickTagState);
    KEEP(gAnimRate);
    KEEP(gMovieGraph);
    KEEP(gSceneMode);
    KEEP(gOverlayScreen);
    KEEP(gConfirmKind);
    KEEP(gPopupKind);
    KEEP(gWaitState);
    KEEP(gEffectRunning);
    KEEP(gManpuHold);
    // The letterbox origin that a viewer test moves is restored too, although that test sets it
    // back to 0 itself.
    KEEP(gScreenOriginX);
    KEEP(gScreenOriginY);
    KEEP(gScriptArchives);
    KEEP(gGraphicArchives);
    KEEP(gBgmArchive);
    KEEP(gVoiceFolders);
    KEEP(gSoundEffectFolders);
    KEEP(gPngFolders);
    KEEP(gVoiceArchivePresent);
    KEEP(gPngArchivePresent);
    KEEP(gUseWadyBgm);
    KEEP(gDebugFontAtlas);
    KEEP(gSlotRendered);
    KEEP(gDebugFont);
    KEEP(gDebugPanes);
    KEEP(gErrorLogLines);
    KEEP(gSequenceLogLines);
    KEEP(gExtrasCalls);
    KEEP(gFrameStartTime);
    KEEP(gFrameCounter);
    KEEP(gFramesBehind);
    KEEP(gRefreshRate);
    KEEP(gQuitRequested);
    KEEP(gFrameMode);
    KEEP(gWaitTimer);
    KEEP(gPreviousOverlayScreen);
    KEEP(gStaffRollNeedsLine);
    KEEP(gStaffRoll);
    KEEP(gSystemDataLoaded);
    KEEP(gConfig);
    KEEP(gConfigTexts);
    KEEP(gGameName);
    KEEP(gWindowTitle);
    KEEP(gRegistryKey);
    KEEP(gRegistrySection);
    KEEP(gScreenWidth);
    KEEP(gScreenHeight);
    KEEP(gScreenSizePreset);
    KEEP(gBgmLoopPositions);
    KEEP(gFaceConfig);
    KEEP(gRubyLayout);
    KEEP(gRightClickVariant);
    KEEP(gSoundSwitchLitValue);
    KEEP(gVolumeSetMode);
    KEEP(gReplayButtonStyle);
    KEEP(gQuickButtonGrowLimit);
    KEEP(gLoopSeFollowsSeVolume);
    KEEP(gSpriteXTableMode);
    KEEP(gSpriteXTable);
    KEEP(gVoicePrefixes);
    KEEP(gVoicePrefixFactors);
    KEEP(gOptionVariables);
    KEEP(gSliderArrowOffsets);
    KEEP(gKeyDisable);
    KEEP(gConfigRects);
    KEEP(gWorkBitmap);
    KEEP(gHeartPicture);
    KEEP(gRandomSeed);
    KEEP(gCurrentDir);
    KEEP(gSaveFolder);
    KEEP(gStartupFailure);
    KEEP(gStartupFailureCause);
    // The pointer, button and wheel values that the viewer tests assign directly, such as gMouseX
    // and gWheelDelta, return to their starting values on restore.
    KEEP(gMouseX);
    KEEP(gMouseY);
    KEEP(gRawMouseX);
    KEEP(gRawMouseY);
    KEEP(gMouseButtons);
    KEEP(gWheelDelta);
    KEEP(gCtrlHeld);
    KEEP(gNormalSizeItemShown);
    KEEP(gDeliveredKeys);
    // Test hooks are kept like any other global, so a hook a test installs is put back to its
    // starting value on restore.
    KEEP(gPollInputTestHook);
    KEEP(gWindowScale);
    KEEP(gFontList);
    KEEP(gResetSpritePositionsTestHook);
    KEEP(gSaveGameTestHook);
    KEEP(gLoadGameTestHook);
    KEEP(gWriteSystemDataTestHook);
    KEEP(gAutoSaveAtChoiceTestHook);
    KEEP(gQuickSaveTestHook);
    KEEP(gQuickLoadTestHook);
    KEEP(gCheckNoSaveExistsTestHook);
    KEEP(gClickMapHasBaseImageTestHook);
    KEEP(gDrawScreenTestHook);
    KEEP(gRebuildGraphicsTestHook);
    KEEP(gFlushLayerCachesTestHook);
    KEEP(gScreenMode);
    KEEP(gFullScreenSize);
    KEEP(gFontSettings);
    KEEP(gFontMetrics);
    KEEP(gAnimSafeDelay);
    KEEP(gNamesChanged);
    KEEP(gSetScreenModeTestHook);
    KEEP(gLeaveMaximizedWindowTestHook);
    KEEP(gRestoreScreenStateTestHook);
    KEEP(gSetMovieBackgroundTestHook);
    KEEP(gRestartStoppedMovieTestHook);
    KEEP(gStartFrameAnimationTestHook);
    KEEP(gStepFrameAnimationTestHook);
    KEEP(gScrollImageTestHook);
    KEEP(gSoundDeviceConfig);
    KEEP(gSpriteDefs);
    // The composite definitions a viewer test assigns to gBackgroundDefs return to their starting
    // value on restore.
    KEEP(gBackgroundDefs);
    KEEP(gNameVariants);
    KEEP(gSpriteRunDone);
    KEEP(gStageCalls);
    KEEP(gTextSpeed);
    KEEP(gTextSpeedOptions);
    KEEP(gUiCalls);
    KEEP(gCallFrames);
    KEEP(gCallDepth);
    KEEP(gChoiceTables);
    KEEP(gChoiceEnabled);
    KEEP(gChoiceCancelTarget);
    KEEP(gCompilerState);
    KEEP(gBlockNest);
    KEEP(gIfSkip);
    KEEP(gJustLoaded);
    KEEP(gCall2Target);
    KEEP(gScriptSlots);
    KEEP(gWorkingPc);
    KEEP(gReadFlagBase);
    KEEP(gScriptSources);
    KEEP(gStepAgain);
    KEEP(gStopStepping);
    KEEP(gVarV);
    KEEP(gVarB);
    KEEP(gGameFlags);
    KEEP(gGlobalFlags);
    KEEP(gVarD);
    KEEP(gVarR);
    KEEP(gSystemVariables);
    KEEP(gVarL);
    KEEP(gSettings);
    KEEP(gReadFlags);
    // The seen flags that the viewer fixture's Open sets and clears return to their starting state
    // when the globals are restored.
    KEEP(gSeenFlags);
    KEEP(gImageCache);
    KEEP(gTransition);
    KEEP(gShake);
    KEEP(gBackgroundImages);
    KEEP(gBackgroundName);
    KEEP(gBackgroundPartList);
    KEEP(gBackgroundVoiceFactor);
    KEEP(gBackgroundVoiceHandles);
    KEEP(gBackgroundVoiceName);
    KEEP(gBgmFadeCounter);
    KEEP(gBgmFadeRate);
    KEEP(gBgmSoundHandle);
    KEEP(gBgmStreamState);
    KEEP(gCharacterNames);
    KEEP(gColorBackgroundImage);
    KEEP(gCrossfadeChannel);
    KEEP(gDeviceProbeGraph);
    KEEP(gDirectSoundReady);
    KEEP(gDisplayHeight);
    KEEP(gDisplayWidth);
    KEEP(gFaceState);
    KEEP(gFontAtlas);
    KEEP(gGaiji);
    KEEP(gGlyphEntries);
    KEEP(gHiraganaCache);
    KEEP(gLastSprLine);
    KEEP(gLayerNames);
    KEEP(gLetterboxFlags);
    KEEP(gLoopSoundHandles);
    KEEP(gLoopSoundLevels);
    KEEP(gLoopSoundName);
    KEEP(gLoopSoundSteps);
    KEEP(gNamePlateState);
    KEEP(gObjects);
    KEEP(gOverlayGraph);
    KEEP(gPanicGraph);
    KEEP(gScreenCapture);
    KEEP(gSoundActive);
    KEEP(gMasterVolumeCeiling);
    KEEP(gSoundEffectHandle);
    KEEP(gSpeakerName);
    KEEP(gSpriteCaches);
    KEEP(gSpriteCount);
    KEEP(gSpriteSlots);
    KEEP(gSystemSoundNext);
    KEEP(gSystemSoundRing);
    KEEP(gTextSoundHandles);
    KEEP(gTextWindowImages);
    KEEP(gTextWindowSize);
    KEEP(gVoiceFilterNames);
    KEEP(gVoiceFilterX);
    KEEP(gVoiceFilterY);
    KEEP(gVoiceHandle);
    KEEP(gVoiceSet2Discarded);
    KEEP(gVoiceVolumeFactor);
    KEEP(gVolumeSetOfCategory);
    KEEP(gWadyLoopPassed);
    KEEP(gWindowFade);
    KEEP(gZoomBaseCache);
    KEEP(gBackgroundShakeOffset);
    KEEP(gBacklogSpeaker);
    KEEP(gBacklogVoices);
    KEEP(gChoiceWaits);
    KEEP(gClickWaitAnim);
    KEEP(gInputHeldBack);
    KEEP(gLastVoice);
    KEEP(gMovieLoop);
    KEEP(gMovieBackgroundName);
    KEEP(gMovieVolume);
    KEEP(gScrollViewImage);
    KEEP(gFrameAnimation);
    KEEP(gManpuNames);
    KEEP(gManpuSlots);
    KEEP(gSetManpuTestHook);
    KEEP(gBuildManpuGraphsTestHook);
    KEEP(gDrawManpusTestHook);
    KEEP(gSlotsPerPage);
    KEEP(gLatestSave);
    KEEP(gSaveScreenPage);
    KEEP(gSlotExists);
    KEEP(gSlotDescriptions);
    KEEP(gQuickSaveDisabled);
    KEEP(gSlotPreview);
    KEEP(gReservedFlags);
    KEEP(gOwnStoredFlags);
    KEEP(gShakeOffset);
    KEEP(gAutoWaitAccum);
    KEEP(gBacklog);
    KEEP(gBacklogPosition);
    KEEP(gBacklogList);
    KEEP(gBacklogRows);
    KEEP(gBacklogRowVoices);
    KEEP(gPageBackState);
    KEEP(gBigFontMode);
    KEEP(gEventSlotCount);
    KEEP(gFadeStep);
    KEEP(gGlyphCount);
    KEEP(gLayoutCursor);
    KEEP(gPageLines);
    KEEP(gPageOverflow);
    KEEP(gPendingText);
    KEEP(gRevealCursor);
    KEEP(gRevealDelay);
    KEEP(gRevealEffectOverride);
    KEEP(gSpeedOverride);
    KEEP(gTextColour);
    KEEP(gTextColumn);
    KEEP(gTextEventSlots);
    KEEP(gTextLine);
    KEEP(gVoiceWaitTimer);
    KEEP(gAutoSpeedOptions);
    KEEP(gBacklogParts);
    KEEP(gChoiceButtonImages);
    KEEP(gChoiceButtons);
    KEEP(gClickMapImages);
    KEEP(gCustomWindowImage);
    KEEP(gQuickButtonOverlayX);
    KEEP(gQuickButtonOverlayY);
    KEEP(gQuickButtonType);
    KEEP(gSystemDefs);
    KEEP(gConfirmDialog);
    KEEP(gSystemPopup);
    KEEP(gSaveScreen);
    KEEP(gConfigScreen);
    KEEP(gReplayOrigin);
    // The picture viewer's state, which the fixture's Frame reads, goes back to the value it had
    // when the list was built.
    KEEP(gCgViewer);
    KEEP(gCharacterViewer);
    KEEP(gMessageTime);
    KEEP(gSelTreeNodes);
    KEEP(gSelTreeLayout);
    KEEP(gSelTreeReturn);
    KEEP(gSelTreeLevel);
    KEEP(gSelTreeSelection);
    KEEP(gSelTreePage);
    KEEP(gSelTreePageCount);
    KEEP(gSelTreeListed);
    KEEP(gSelTreeHover);
    KEEP(gSelTreeImages);
    KEEP(gMenuTexts);
    KEEP(gVolumeSetDefaults);
    KEEP(gQuickButtons);
    KEEP(gReadStateShown);
    KEEP(gCommandHandlers);
    KEEP(gReplayOrigin);
    KEEP(gCgViewer);
    KEEP(gCharacterViewer);
    KEEP(gMessageTime);
    // The master list that Open walks to set the seen flags is kept whole, along with its lookup.
    KEEP(gCgMasterList);
    KEEP(gCgMasterLookup);
    KEEP(gViewPage);
    KEEP(gViewScreen);
    KEEP(gViewReturnPoint);
    KEEP(gBattleDefinition);
    KEEP(gBattleImages);
    KEEP(gBattlePlay);
    KEEP(gBattleSounds);
    // Returning the local moves it into the static; the lambda runs only once.
    return kept;
  }();
  return kept;
}

}  // namespace

// Calling this before any test changes a global fixes the starting values; a later first call
// would capture whatever the globals hold then. Calls after the first do nothing more.
void KeepEngineGlobals() {
  Kept();
}

void RestoreEngineGlobals() {
  // Each closure writes its global back in list order; globals that are not listed are left as
  // they are.
  for (const KeptGlobal& global : Kept()) global.restore();
}

std::vector<std::string> KeptEngineGlobalNames() {
  // Names come out in list order, one per KEEP line, spelled as the macro stringised them.
  std::vector<std::string> names;
  for (const KeptGlobal& global : Kept()) names.push_back(global.name);
  return names;
}
