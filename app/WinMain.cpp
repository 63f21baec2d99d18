/*
 * Registers the three window classes, creates the main window and then its list child, and pumps
 * the UI thread's messages until the quit message. Windows are created only once every class has
 * been registered. Start-up stops at the first failure, and the main font is deleted once the loop
 * ends or window creation fails.
 */
#include "app/WinMain.h"

#include "app/AppState.h"
#include "capture/CaptureThread.h"
#include "programmes/ListWindow.h"
#include "ui/MainWindow.h"

namespace {

constexpr int kMainWidth = 500;
constexpr int kMainHeight = 560;
constexpr int kListX = 10;
constexpr int kListY = 55;
constexpr int kListWidth = 440;
constexpr int kListRowHeight = 24;
constexpr int kCaptionCapacity = 64;

BOOL registerClass(HINSTANCE instance, const wchar_t *name, WNDPROC procedure) {
    WNDCLASSW windowClass = {};
    windowClass.style = CS_BYTEALIGNWINDOW;
    windowClass.lpfnWndProc = procedure;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kProgramIconResource));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // System-colour brushes are given as the colour index plus one, so the class background is the
    // button face colour.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = name;
    return RegisterClassW(&windowClass) != 0;
}

} // namespace

BOOL registerWindowClasses(HINSTANCE instance) {
    return registerClass(instance, kMainWindowClass, MainWindowProc) &&
           registerClass(instance, kListWindowClass, ListWindowProc) &&
           registerClass(instance, kCaptureWindowClass, CaptureWindowProc);
}

BOOL createWindows(HINSTANCE instance) {
    appState.instance = instance;
    wchar_t caption[kCaptionCapacity];
    wsprintfW(caption, L"%s Ver.%s", kProductCaption, kProductVersion);
    HWND main = CreateWindowExW(WS_EX_ACCEPTFILES, kMainWindowClass, caption,
                                WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZE,
                                CW_USEDEFAULT, CW_USEDEFAULT, kMainWidth, kMainHeight, nullptr,
                                nullptr, instance, nullptr);
    if (main == nullptr) {
        return FALSE;
    }
    ShowWindow(main, SW_SHOWNORMAL);
    UpdateWindow(main);
    // The height is listRowCount rows of kListRowHeight pixels: 7 × 24 = 168 pixels.
    HWND list =
        CreateWindowExW(WS_EX_CLIENTEDGE | WS_EX_ACCEPTFILES, kListWindowClass, L"",
                        WS_CHILD | WS_VSCROLL, kListX, kListY, kListWidth,
                        appState.listRowCount * kListRowHeight, main, nullptr, instance, nullptr);
    if (list == nullptr) {
        // The close ends the capture thread the main window started.
        SendMessageW(main, WM_CLOSE, 0, 0);
        return FALSE;
    }
    appState.listWindow = list;
    ShowWindow(list, SW_SHOWNORMAL);
    UpdateWindow(list);
    return TRUE;
}

int TindleWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    // Binary mode keeps the C runtime from turning each "\n" written to stdout into "\r\n".
    _setmode(_fileno(stdout), _O_BINARY);
    if (!registerWindowClasses(instance)) {
        return 0;
    }
    // A window that cannot be created leaves nothing to use: the program ends as when a class
    // cannot be registered.
    int exitCode = 0;
    if (createWindows(instance)) {
        MSG message;
        // GetMessageW returns 0 for the quit message and -1 on error, and both end the loop.
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // The quit message carries the exit code in its first parameter.
        exitCode = static_cast<int>(message.wParam);
    }
    // Reached after the loop or after a failed window creation; the handle is then cleared so
    // nothing uses the deleted object.
    DeleteObject(appState.mainFont);
    appState.mainFont = nullptr;
    return exitCode;
}
