// The main window of class mainWClass: its controls, the commands that record and convert into a
// programme, the timer and paint that drive encoding, the volume scroll bar, file drops and the
// close sequence.
#pragma once

#include "platform/win32.h"

inline constexpr const wchar_t *kMainWindowClass = L"mainWClass";
inline constexpr const wchar_t *kProductCaption = L"Pellory - Tindle";
inline constexpr const wchar_t *kProductVersion = L"1.0.0.2";

// Control identifiers of the main window.
inline constexpr int kVolumeScrollId = 2050;
inline constexpr int kRate8kId = 1010;
inline constexpr int kRate16kId = 1011;
inline constexpr int kRate32kId = 1012;
inline constexpr int kMonoId = 1020;
inline constexpr int kStereoId = 1021;

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
