/*
 * Brings up the program's real windows on the harness's UI thread for each test, tears them down
 * again, and gives tests small helpers that act on them. SetUp resets the shared appState,
 * registers the classes and creates the windows in one UI call, then keeps the main and list
 * handles. TearDown closes the main window if it still exists, frees the font, unregisters the
 * three classes, empties both chunk queues and resets the state again. Helpers that touch a window
 * run their Win32 calls through ui.call, and most end with ui.sync so posted messages have been
 * handled before the test looks.
 */
#include "tests/ui/MainWindowFixture.h"

#include "tests/encode/PipelineTestSupport.h"

#include "app/WinMain.h"
#include "capture/ChunkQueues.h"
#include "programmes/ListWindow.h"
#include "programmes/ProgrammeListFile.h"
#include "ui/MainWindow.h"

// Runs the pipeline reset, then empties the base folder and clears the list window and capture
// thread handles so one test's values are not read as the next one's.
void resetAppState() {
    resetPipelineState();
    appState.baseFolder[0] = L'\0';
    appState.listWindow = nullptr;
    appState.captureThreadHandle = nullptr;
}

void MainWindowTest::SetUp() {
    ASSERT_TRUE(ui.ok()) << ui.error();
    resetAppState();
    // Both steps run in one UI-thread call, and because of && the windows are created only if
    // registering the classes succeeded.
    bool created = ui.call([] { return registerWindowClasses(nullptr) && createWindows(nullptr); });
    ASSERT_TRUE(created);
    main = appState.mainWindow;
    list = appState.listWindow;
    ui.sync();
}

void MainWindowTest::TearDown() {
    // A test may already have closed the window itself, so closing is skipped when the handle no
    // longer names a window.
    if (main != nullptr && ui.call([this] { return IsWindow(main) != FALSE; })) {
        closeMainWindow();
    }
    ui.call([] {
        DeleteObject(appState.mainFont);
        appState.mainFont = nullptr;
        UnregisterClassW(kMainWindowClass, nullptr);
        UnregisterClassW(L"listWClass", nullptr);
        UnregisterClassW(L"RecWClass", nullptr);
    });
    // Chunks a run left queued are dropped so the next test starts with both queues empty.
    DropQueue.discardAll();
    PcmQueue.discardAll();
    resetAppState();
}

std::wstring MainWindowTest::takeMessageBox() {
    ui.sync();
    HWND box = ui.messageBox();
    if (box == nullptr) {
        return L"";
    }
    // The body is read from the box's child with identifier 0, and the caption from the box
    // itself.
    std::wstring body = text(ui.call([box] { return GetDlgItem(box, 0); }));
    std::wstring caption = text(box);
    EXPECT_EQ(caption, L"Pellory - Tindle");
    // Enter dismisses the box, and the sync and check after it make sure it is gone before the
    // caller goes on.
    ui.key(SDLK_RETURN);
    ui.sync();
    EXPECT_EQ(ui.messageBox(), nullptr);
    return body;
}

void MainWindowTest::command(int identifier) {
    // Posted rather than sent, so the window's own message loop handles it; the sync then waits
    // for that.
    ui.call([this, identifier] { PostMessageW(main, WM_COMMAND, identifier, 0); });
    ui.sync();
}

void MainWindowTest::closeMainWindow() {
    ui.closeButton(main);
    ui.sync();
}

std::wstring MainWindowTest::text(HWND window) {
    return ui.call([window] {
        wchar_t buffer[256] = {};
        GetWindowTextW(window, buffer, 256);
        return std::wstring(buffer);
    });
}

// For example, Load disabled, Save and Rec enabled and Stop disabled gives ".SR.".
std::string MainWindowTest::buttons() {
    std::string states;
    const HWND controls[] = {appState.loadButton, appState.saveButton, appState.recButton,
                             appState.stopButton};
    const char letters[] = "LSRT";
    for (int i = 0; i < 4; ++i) {
        states += enabled(controls[i]) ? letters[i] : '.';
    }
    return states;
}

void MainWindowTest::pretendLoaded(const std::wstring &folder) {
    ui.call([&folder] {
        wcscpy(appState.baseFolder, folder.c_str());
        EnableWindow(appState.loadButton, FALSE);
        EnableWindow(appState.saveButton, TRUE);
        EnableWindow(appState.recButton, FALSE);
        // Runs last in the same UI call, after baseFolder and the buttons have been set.
        loadProgrammeList();
    });
    ui.sync();
}

void MainWindowTest::typeFolderName(const std::wstring &name) {
    HWND edit = ui.call([this] { return GetDlgItem(list, kFolderEditBaseId); });
    ASSERT_NE(edit, nullptr);
    // The click inside the control gives it focus, so the typed text goes into it.
    ui.click(edit, 5, 5);
    ui.typeText(name);
    ui.sync();
}

void MainWindowTest::selectFirstRow() {
    HWND selector = ui.call([this] { return GetDlgItem(list, kRowSelectorBaseId); });
    ASSERT_NE(selector, nullptr);
    ui.click(selector, 5, 5);
    ui.sync();
}
