#pragma once

#include <cstdint>

// What the open confirmation dialog asks (gConfirmKind, routing.h): the kind decides its buttons
// and what its yes does.
inline constexpr int32_t kDialogNone = 0;
inline constexpr int32_t kDialogNameEntry = 1;  // an OK button; accepts the typed name
inline constexpr int32_t kDialogEndGame = 2;
inline constexpr int32_t kDialogBackToTitle = 3;
inline constexpr int32_t kDialogOverwriteSave = 4;
inline constexpr int32_t kDialogDeleteSave = 5;
inline constexpr int32_t kDialogToast = 6;  // no buttons; fades in and out by itself
inline constexpr int32_t kDialogLoadSave = 7;
inline constexpr int32_t kDialogEndReplay = 8;
inline constexpr int32_t kDialogOverwriteByCopy = 9;
inline constexpr int32_t kDialogSingleOk = 10;  // one OK button, centred
