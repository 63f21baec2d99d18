// The handlers of the main window procedure, one file per concern: controls (MainControls.cpp),
// Load and Save (MainCommands.cpp), recording and conversion (RunCommands.cpp), the close
// (MainClose.cpp), drops and the volume scroll bar (DropAndScroll.cpp).
#pragma once

#include "platform/win32.h"

// The user-facing texts of the commands' message boxes.
inline constexpr const wchar_t *kNotLoadedText = L"Loadされていません";
inline constexpr const wchar_t *kNotSavedText = L"Saveされていません";
inline constexpr const wchar_t *kBadFolderNameText =
    L"フォルダ名が正しくありません\r\n使用可能な文字は英数字,\".\",\"_\",\"-\"です";
inline constexpr const wchar_t *kNoRowSelectedText = L"in が選択されていません";
inline constexpr const wchar_t *kSaveFailedText = L"保存に失敗しました";
inline constexpr const wchar_t *kDeviceFailedText = L"録音デバイスを開けませんでした";

// Shows one of the texts above: owner the main window, the product caption, OK, top-most.
void showMessage(const wchar_t *text);

// Creation: curve, font, capture thread and the controls with their initial states.
void createMainWindow(HWND window);

// The seven commands (the whole first parameter is the identifier).
void handleCommand(WPARAM command);
void loadCommand();
void saveCommand();
void recCommand();
void stopCommand();
void convertCommand();
void conversionDoneCommand();
// The capture window ended a recording because of the device.
void captureLost();

// Marks the notice line for the next paint, so that the end of a run shows at once.
void invalidateNotice();

// The radio buttons, the quality list and the loop box, switched together.
void enableSettings(BOOL enable);

// The volume scroll bar and dropped files.
void volumeScrolled(WPARAM wParam, LPARAM lParam);
void filesDropped(HDROP drop);

// The close sequence up to the default processing that destroys the window.
void closeMainWindow();
