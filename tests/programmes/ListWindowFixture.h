// A main window holding the list window as the program lays it out, a fresh programme list and
// base folder for every test, and the helpers the list tests share.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/TestWindows.h"

struct ShownRow {
    std::wstring folderName;
    std::wstring title;
    bool saved;
    bool insertEnabled;
    bool deleteEnabled;
};

class ListWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // n rows "f<k>" / "t<k>", shown from start row p.
    void fillList(int n, int p = 0);
    void show(int p);
    int startRow();
    int scrollMax();
    ShownRow shown(int visibleRow);
    std::wstring shownFolder(int visibleRow) { return shown(visibleRow).folderName; }
    HWND control(int baseId, int visibleRow);
    // Clicks into an edit of a visible row and types the text at its end.
    void typeInto(int baseId, int visibleRow, const std::wstring &text);
    void clickButton(int baseId, int visibleRow);
    void scroll(int request, int thumb = 0);
    int createFolder();
    std::vector<std::wstring> listFolders();

    // A fresh folder below the test's temporary folder, as a wide path.
    std::wstring makeFolder(const std::string &relative);
    void writeBytes(const std::string &relative, const std::string &bytes);
    std::string readBytes(const std::string &relative);
    void useBaseFolder(const std::wstring &folder);

    ScreenHarness ui;
    TestWindows windows{ui};
    HWND main = nullptr;
    HWND list = nullptr;
    std::string temp;
};
