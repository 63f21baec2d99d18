// The whole program's windows on the test screen: classes registered, main and list window
// created as the entry creates them, and the main window's state read back on the UI thread.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/AppState.h"
#include "tests/platform/ScreenHarness.h"

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The text of the message box now shown, which is then closed with Enter; empty when none.
    std::wstring takeMessageBox();
    // Posts a command to the main window as a button or a drop would, and lets it run.
    void command(int identifier);
    // Closes the main window with the frame's close button.
    void closeMainWindow();
    bool enabled(HWND control) {
        return ui.call([control] { return IsWindowEnabled(control) != FALSE; });
    }
    bool checked(HWND button) {
        return ui.call([button] { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; });
    }
    std::wstring text(HWND window);
    // The four buttons' enabled states, as "LSRT" with a dot for each disabled one.
    std::string buttons();
    // The state a successful Load leaves, without the chooser: base folder set and its list
    // loaded, Load disabled, Save enabled, Rec disabled.
    void pretendLoaded(const std::wstring &folder);

public:
    // The first visible row of the list window: its folder name typed in, and its selector.
    void typeFolderName(const std::wstring &name);
    void selectFirstRow();

protected:
    ScreenHarness ui;
    HWND main = nullptr;
    HWND list = nullptr;
};

// Puts every field the main window and its runs change back to the start value.
void resetAppState();
