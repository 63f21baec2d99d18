// A main window whose Load button runs the folder chooser, a temporary base folder with a few
// subfolders, and the ways a test reads and works the open browser.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "platform/dialogs/FolderBrowser.h"
#include "tests/platform/TestWindows.h"

class ChooserThreaded : public ::testing::Test {
protected:
    static constexpr int loadId = 40006;

    void SetUp() override;
    void TearDown() override;

    // Makes a folder below the temporary one (a relative name) and returns its wide path.
    std::wstring makeFolder(const std::string &relative);
    // Presses Load with start in the caller's buffer; the browser is then up.
    void openAt(const std::wstring &start);
    HWND browser();
    HWND control(int id);
    std::wstring text(HWND window);
    std::wstring editText();
    std::wstring messageText();
    std::vector<std::wstring> listed();
    // Clicks the middle of the index'th listed folder.
    void clickItem(int index);
    // The caller's buffer as it is now.
    std::wstring buffer();
    // True when every character after the terminator is still the filling the test put there.
    bool restUntouched();

    ScreenHarness ui;
    TestWindows windows{ui};
    HWND main = nullptr, load = nullptr;
    std::string baseNative;
    std::wstring base;
    wchar_t path[kPathCapacity] = {};
    std::atomic<int> result{-1}, opened{0}, ticks{0};
    std::promise<void> ticked;
};
