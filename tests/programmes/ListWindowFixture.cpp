/*
 * Gives each list test a top window holding the list window at the position and size the program
 * uses, the shared app state pointed at that window, an empty programme list, empty folder strings
 * and a fresh temporary folder on disk. It then offers helpers that drive or read the list window.
 * Window work is wrapped in ui.runOnUi or ui.call. SetUp must run first, because it fills `list`,
 * `main` and `temp`, which every other helper uses. A visible row's control is found by its base
 * identifier plus the row's index on screen, so row 2's title edit is kTitleEditBaseId + 2.
 */
#include "tests/programmes/ListWindowFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/AppState.h"
#include "programmes/ListWindow.h"
#include "programmes/ProgrammeList.h"

namespace {

// Registers the list window class with ListWindowProc as its procedure, so that SetUp can create
// the window by kListWindowClass. The background is the button-face colour, passed as
// COLOR_BTNFACE + 1 as a class brush requires.
void registerListClass() {
    WNDCLASSW cls = {};
    cls.style = CS_BYTEALIGNWINDOW;
    cls.lpfnWndProc = ListWindowProc;
    cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
    cls.lpszClassName = kListWindowClass;
    RegisterClassW(&cls);
}

// Called by both SetUp and TearDown, so neither rows nor folder paths pass from one test to the
// next. The folder strings are emptied by writing a terminator at index 0.
void resetState() {
    ProgrammeList.empty();
    appState.baseFolder[0] = L'\0';
    appState.programmeFolder[0] = L'\0';
}

} // namespace

void ListWindowTest::SetUp() {
    ASSERT_TRUE(ui.ok()) << ui.error();
    // mkdtemp replaces the trailing XXXXXX in place, so pattern names the created folder only once
    // the call has succeeded.
    char pattern[] = "/tmp/tindle-list-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    temp = pattern;
    resetState();
    main = windows.createTop(L"Pellory - Tindle Ver.1.0.0.2", 500, 560);
    // The first list test expects every row control to carry appState.mainFont. The font and the
    // main window are therefore placed in appState before the list window is created.
    list = ui.call([&] {
        registerListClass();
        appState.mainWindow = main;
        appState.mainFont = CreateFontIndirectW(&appState.mainFontSpec);
        // The height is listRowCount rows of 24 pixels each. With the seven rows the tests assume,
        // that is 168 pixels.
        HWND window = CreateWindowExW(
            WS_EX_CLIENTEDGE | WS_EX_ACCEPTFILES, kListWindowClass, L"", WS_CHILD | WS_VSCROLL, 10,
            55, 440, appState.listRowCount * 24, main, nullptr, appState.instance, nullptr);
        appState.listWindow = window;
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        return window;
    });
    ASSERT_NE(list, nullptr);
}

// Destroying main also destroys its child list window. Only after that are the font deleted and
// the class unregistered, since UnregisterClassW fails while windows of the class still exist.
void ListWindowTest::TearDown() {
    ui.runOnUi([&] {
        DestroyWindow(main);
        DeleteObject(appState.mainFont);
        appState.mainFont = nullptr;
        appState.mainWindow = nullptr;
        appState.listWindow = nullptr;
        // The program's own start-up registers the class again in later tests.
        UnregisterClassW(kListWindowClass, nullptr);
    });
    resetState();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::filesystem::remove_all(temp, ignored);
}

// Replaces the list with n rows and shows it from row p; for example, n = 3 gives f0/t0, f1/t1 and
// f2/t2, none of them marked saved.
void ListWindowTest::fillList(int n, int p) {
    ProgrammeList.empty();
    for (int k = 0; k < n; ++k) {
        ProgrammeList.appendRow((L"f" + std::to_wstring(k)).c_str(),
                                (L"t" + std::to_wstring(k)).c_str(), 0);
    }
    show(p);
}

void ListWindowTest::show(int p) {
    ui.runOnUi([&] { showListFrom(list, p); });
}

// The vertical bar's position is the list's first shown row.
int ListWindowTest::startRow() {
    return ui.call([&] { return GetScrollPos(list, SB_VERT); });
}

// low and high start at -1, so a range that is never filled in shows up as -1. Every range must
// start at 0, and only its upper end is returned.
int ListWindowTest::scrollMax() {
    return ui.call([&] {
        int low = -1, high = -1;
        GetScrollRange(list, SB_VERT, &low, &high);
        EXPECT_EQ(low, 0);
        return high;
    });
}

HWND ListWindowTest::control(int baseId, int visibleRow) {
    return ui.call([&] { return GetDlgItem(list, baseId + visibleRow); });
}

// Each edit is read into 64 wide characters, which is up to 63 characters and a terminator. The
// saved state comes from the check box, and the button states from IsWindowEnabled.
ShownRow ListWindowTest::shown(int visibleRow) {
    return ui.call([&] {
        auto text = [&](int baseId) {
            wchar_t buffer[64] = {};
            GetWindowTextW(GetDlgItem(list, baseId + visibleRow), buffer, 64);
            return std::wstring(buffer);
        };
        auto enabled = [&](int baseId) {
            return IsWindowEnabled(GetDlgItem(list, baseId + visibleRow)) != 0;
        };
        HWND box = GetDlgItem(list, kSavedBoxBaseId + visibleRow);
        return ShownRow{text(kFolderEditBaseId), text(kTitleEditBaseId),
                        SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED,
                        enabled(kInsertButtonBaseId), enabled(kDeleteButtonBaseId)};
    });
}

// The click at (5, 12) puts focus in the edit, and End moves the caret past its text, so the typed
// text is appended; for example, "f1" followed by typing "-x" gives "f1-x".
void ListWindowTest::typeInto(int baseId, int visibleRow, const std::wstring &text) {
    HWND edit = control(baseId, visibleRow);
    ui.click(edit, 5, 12);
    ui.key(SDLK_END);
    ui.typeText(text);
}

void ListWindowTest::clickButton(int baseId, int visibleRow) {
    ui.click(control(baseId, visibleRow), 8, 12);
}

// The thumb is packed into the high word as a WORD, so a thumb of -4 arrives as 0xFFFC.
void ListWindowTest::scroll(int request, int thumb) {
    ui.runOnUi(
        [&] { SendMessageW(list, WM_VSCROLL, MAKEWPARAM(request, static_cast<WORD>(thumb)), 0); });
}

int ListWindowTest::createFolder() {
    return ui.call([&] { return createSelectedProgrammeFolder(list); });
}

// Reads ProgrammeList itself rather than the edits, so it shows only what has already been copied
// into the list.
std::vector<std::wstring> ListWindowTest::listFolders() {
    std::vector<std::wstring> names;
    for (int k = 0; k < ProgrammeList.count(); ++k) {
        names.emplace_back(ProgrammeList.folderName(k));
    }
    return names;
}

// An empty relative path means the temporary folder itself. create_directories also makes missing
// parents and leaves an existing folder as it is.
std::wstring ListWindowTest::makeFolder(const std::string &relative) {
    std::string path = relative.empty() ? temp : temp + "/" + relative;
    std::filesystem::create_directories(path);
    return platform::widePath(path.c_str());
}

// Written in binary, so "\r\n" reaches the disk unchanged. An existing file is truncated; if the
// parent folder is missing, the stream fails and nothing is written.
void ListWindowTest::writeBytes(const std::string &relative, const std::string &bytes) {
    std::ofstream out(temp + "/" + relative, std::ios::binary);
    out << bytes;
}

// Reads the whole file in binary; a missing file reads as an empty string.
std::string ListWindowTest::readBytes(const std::string &relative) {
    std::ifstream in(temp + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies at most kPathCapacity - 1 characters, so this call never writes the buffer's last slot.
void ListWindowTest::useBaseFolder(const std::wstring &folder) {
    wcsncpy(appState.baseFolder, folder.c_str(), kPathCapacity - 1);
}
