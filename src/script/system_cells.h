#pragma once

#include <array>
#include <cstdint>

// The cells of gSystemVariables (S) and gSettings (G) that the engine gives a meaning. Scripts
// read and write every cell; the ones not named here are free for them.

// --- S cells ---

inline constexpr int SysSaveControl = 0;       // 0 save and load, 1 no saving, 2 neither, 3 battle
inline constexpr int SysPlayState = 1;         // 0 title or no game, 1 playing, 2 replay
inline constexpr int kReplay = 2;              // SysPlayState while a replay runs
inline constexpr int SysVoiceDuck = 2;         // 0..10: loop sounds at (10 - S2) / 10 under a voice
inline constexpr int SysForceEffects = 3;      // effects run even while skipping or shortened
inline constexpr int SysMouseButtons = 5;      // held this frame
inline constexpr int SysNamesChanged = 6;      // a player name differs from its default
inline constexpr int SysSkipCopy = 8;          // copy of the skip state
inline constexpr int SysStepEachLine = 10;     // every command that goes on ends the frame's steps
inline constexpr int SysTransitionSpeed = 11;  // speed class of the running transition
// 0 the script waits while any effect runs; 1 only while a transition (1 or 2) runs; else never.
inline constexpr int SysEffectWaitPolicy = 12;
inline constexpr int SysWindowVisible = 14;
inline constexpr int SysImageTint = 15;     // (mode << 24) | RGB, 0 off
inline constexpr int SysRefreshRate = 16;   // as the display reported it
inline constexpr int SysBgmOnce = 17;       // music plays once
inline constexpr int SysOverlayLayer = 18;  // 1 under the characters, 0 over, 2 over the window
inline constexpr int SysTransitionCancelled = 19;
inline constexpr int SysAutoSpeed = 20;  // non-zero: script-forced auto mode at this speed
inline constexpr int SysMarkAllRead = 22;
inline constexpr int SysRevealEffect = 23;  // default glyph reveal effect 0..6
inline constexpr int SysNoSaveExists = 24;
inline constexpr int SysNegativeFilter = 26;  // bit 0: pictures drawn as negatives
inline constexpr int SysAnimNoSkip = 28;      // a click does not stop a frame sequence or movie
inline constexpr int SysExtraSteps = 29;      // further steps granted in this frame

// Text colours (ARGB).
inline constexpr int SysTextColours = 30;
inline constexpr int SysTextColourCount = 8;
inline constexpr int SysMessageColour = 30;
inline constexpr int SysReadMessageColour = 31;
inline constexpr int SysChoiceColour = 32;
inline constexpr int SysChoiceHoverColour = 33;
inline constexpr int SysBacklogNameColour = 34;
inline constexpr int SysBacklogPageColour = 35;
inline constexpr int SysSaveSlotColour = 36;
inline constexpr int SysSaveSlotColour2 = 37;

inline constexpr int SysAnimRate = 39;     // frames per second of frame sequences, 0 = 30
inline constexpr int SysSpriteOrder = 50;  // draw-order row for three to five characters
inline constexpr int SysBringCount = 52;

// Standing-character layout: with n characters, position i has its y at SysSpriteLayoutY + T(n) + i
// and its x at SysSpriteLayoutX + T(n) + i, T(n) = 0, 1, 3, 6, 10 for n = 1..5. CHAR slots use
// SysSpriteLayoutY + slot and SysSpriteLayoutX + slot.
inline constexpr int SysSpriteLayout = 55;
inline constexpr int SysSpriteLayoutY = 55;
inline constexpr int SysSpriteLayoutX = 70;
inline constexpr int SysSpriteLayoutCount = 30;

// Motion of standing positions 0..4, 8.8 fixed point.
inline constexpr int SysSpriteMotion = 90;
inline constexpr int SysSpriteMotionAlpha = 95;
inline constexpr int SysSpriteMotionX = 100;
inline constexpr int SysSpriteMotionY = 105;

// Background state.
inline constexpr int SysBackgroundState = 150;
inline constexpr int SysBackgroundMode = 150;  // 0 plain, 1 zoom armed, 2 zoomable, 3 to clear,
                                               // 4 movie, 5 frame sequence
inline constexpr int SysBackgroundZoom = 151;  // 8.8
inline constexpr int SysBackgroundZoomFrames = 152;  // frames left of a zoom
inline constexpr int SysBackgroundCentreX = 153;     // 8.8
inline constexpr int SysBackgroundCentreY = 154;
inline constexpr int SysBackgroundWidth = 155;
inline constexpr int SysBackgroundHeight = 156;
inline constexpr int SysBackgroundTargetX = 157;
inline constexpr int SysBackgroundTargetY = 158;
inline constexpr int SysBackgroundStepX = 159;
inline constexpr int SysBackgroundStepY = 160;
inline constexpr int SysBackgroundZoomStep = 161;

inline constexpr int SysSpriteAlpha = 170;  // base alpha of standing positions 0..4

// Message-window layout.
inline constexpr int SysTextWindow = 182;
inline constexpr int SysClickIconX = 182;
inline constexpr int SysClickIconY = 183;
inline constexpr int SysWindowX = 184;
inline constexpr int SysWindowY = 185;
inline constexpr int SysTextOffsetX = 186;
inline constexpr int SysTextOffsetY = 187;
inline constexpr int SysTextAreaWidth = 188;
inline constexpr int SysTextAreaHeight = 189;
inline constexpr int SysCharsPerLine = 190;
inline constexpr int SysTextLines = 191;
inline constexpr int SysCharPitch = 192;
inline constexpr int SysLineHeight = 193;
inline constexpr int SysNamePlateX = 194;
inline constexpr int SysNamePlateY = 195;
inline constexpr int SysSavedTextColumn = 196;
inline constexpr int SysSavedTextLine = 197;

inline constexpr int SysObjectClearValue = 199;  // the value 0..3 of opcode 58

// Thirty-two script objects of eight cells: [0] layer key, [1] x, [2] y, [3] alpha.
inline constexpr int ScriptObjectRecord = 200;
inline constexpr int ScriptObjectCells = 8;
inline constexpr int ScriptObjectCount = 32;

// Flag, value a and value b of opcode 64 for k: cells SysOpcode64Cells + 20k .. + 2.
inline constexpr int SysOpcode64Cells = 400;
inline constexpr int SysOpcode64Stride = 20;

inline constexpr int SysBodyVariant = 700;  // + sprite-set prefix: the chosen body, 0 none

// What a saved game carries.
inline constexpr int SysSaveState = 800;
inline constexpr int SysSaveCallDepth = 800;
inline constexpr int SysSaveBlockNest = 801;
inline constexpr int SysSavePc = 802;  // the record being executed in slot 0
inline constexpr int SysSaveWindowKind = 803;
inline constexpr int SysSaveNamePlate = 804;
inline constexpr int SysSaveSceneMode = 805;
inline constexpr int SysSaveWaitState = 806;
inline constexpr int SysSaveSpriteCount = 807;
inline constexpr int SysCurrentBgm = 808;      // music track now current, 0 none
inline constexpr int SysLastLineRead = 809;    // read state of the last text or speaker line
inline constexpr int SysSaveKeptValues = 810;  // ten cells
// The block-nest level a tenth call frame returns to, which the nest levels cannot hold.
inline constexpr int SysSaveTenthNestLevel = 819;
inline constexpr int SysSaveResumePcs = 820;   // call frames 1..10
inline constexpr int SysSaveNestLevels = 830;  // call depths 0..9
inline constexpr int SysSaveBlockEnds = 840;   // choice table levels 0..9
inline constexpr int SysSaveSourceLine = 850;  // of the record at SysSavePc
inline constexpr int SysResumeBgm = 851;       // last track given to the music player
inline constexpr int SysCall2Running = 852;    // 1 while a CALL2 sub-script runs

// --- G cells ---

inline constexpr int SettingVoiceVolumes = 10;  // 32 cells: per voice filter entry or prefix
inline constexpr int SettingVoiceVolumeCount = 32;
inline constexpr int SettingVoiceOffBits = 45;  // bit j: voices of filter entry j off
inline constexpr int SettingWindowColour = 46;  // blue, green, red, then on/off
inline constexpr int SettingWindowColourBlue = 46;
inline constexpr int SettingWindowColourGreen = 47;
inline constexpr int SettingWindowColourRed = 48;
inline constexpr int SettingWindowColourOn = 49;
inline constexpr int SettingMovieType = 52;  // 0..3
inline constexpr int SettingMuteAll = 53;
inline constexpr int SettingReadColour = 54;
inline constexpr int SettingKeepSkip = 55;
inline constexpr int SettingWheelBacklog = 56;
inline constexpr int SettingPlayInactive = 57;
inline constexpr int SettingTextSpeed = 58;
inline constexpr int SettingVoiceSet2Off = 59;
inline constexpr int SettingMouseToButton = 60;
inline constexpr int SettingTextSpeedAlt = 61;
inline constexpr int SettingShortEffects = 62;
inline constexpr int SettingClickKeepsVoice = 63;
inline constexpr int SettingLowMemory = 64;
inline constexpr int SettingSkipMode = 65;    // 0 read-skip only, 1 stop at unread, 2 everything
inline constexpr int SettingRightClick = 66;  // 0 popup, 1 hide, 2 skip, 3 as configured, 4 panic
inline constexpr int SettingWindowAlpha = 67;
inline constexpr int SettingAutoSpeed = 69;
inline constexpr int SettingPrefixVoiceOffBits = 70;  // bit i: voices of configured prefix i off
inline constexpr int SettingVolumeSets = 71;          // ten volume-set volumes
inline constexpr int SettingVolumeSetCount = 10;
inline constexpr int SettingVolumeSetMutes = 81;  // bit k mutes set k
inline constexpr int SettingLinkedOptions = 86;   // four options mirrored into script variables
inline constexpr int SettingVolumes = 90;  // master, music, voice, sound effect, fifth: 0..255
inline constexpr int SettingMasterVolume = 90;
inline constexpr int SettingMusicVolume = 91;
inline constexpr int SettingVoiceVolume = 92;
inline constexpr int SettingSoundEffectVolume = 93;
inline constexpr int SettingFifthVolume = 94;
inline constexpr int SettingSoundOff = 95;  // music, voice, sound effect, system sound switched off
inline constexpr int SettingMusicOff = 95;
inline constexpr int SettingVoiceOff = 96;
inline constexpr int SettingSoundEffectOff = 97;
inline constexpr int SettingSystemSoundOff = 98;

// A new game clears every S cell (the reset then sets its own cells again) and leaves the
// settings as they are.
void ClearSystemVariables();

// A loaded game's S cells, except SysNamesChanged, which belongs to this run's player names.
void RestoreSystemVariables(const std::array<int32_t, 1000>& saved);

// What lasts only until the next script jump: tint, negative drawing and script-forced auto mode.
void ClearJumpScopedCells();
