// The folder chooser's test fixture; see ChooserFixture.h.

#include "tests/programmes/ChooserFixture.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "programmes/FolderChooser.h"

namespace {

// Fills the buffer beyond the start path, so restUntouched can tell which characters the chooser
// wrote.
constexpr wchar_t filling = L'#';
constexpr int timerId = 1;
constexpr UINT timerMs = 10;
// After this many timer ticks on the main window, the ticked promise is fulfilled.
constexpr int ticksWanted = 3;

} // namespace

void ChooserThreaded::SetUp() {
    ASSERT_TRUE(ui.ok()) << ui.error();
    std::string pattern = ::testing::TempDir() + "chooserXXXXXX";
    // mkdtemp replaces the X's inside pattern's own storage, so pattern then holds the real folder
    // name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    baseNative = pattern;
    base = platform::widePath(baseNative.c_str());
    main = windows.createTop(L"Pellory - Tindle Ver.1.0.0.2", 500, 560);
    load = windows.createChild(main, L"BUTTON", L"Load", BS_PUSHBUTTON, 10, 10, 80, 30, loadId);
    windows.onMessage([this](HWND window, UINT message, WPARAM wParam, LPARAM) {
        // The equality test holds on exactly one tick, so set_value runs once; a second call on a
        // std::promise would throw.
        if (window == main && message == WM_TIMER && ++ticks == ticksWanted) {
            ticked.set_value();
        }
        if (window == main && message == WM_COMMAND && wParam == loadId) {
            ++opened;
            SetTimer(main, timerId, timerMs, nullptr);
            // chooseOutputFolder runs inside the Load handler, so the timer started just before it
            // ticks while the browser is open. result is atomic because the test thread reads it.
            result = chooseOutputFolder(main, path);
            KillTimer(main, timerId);
            return true;
        }
        return false;
    });
}

void ChooserThreaded::TearDown() {
    std::error_code ignored;
    // A folder the test locked must be opened again to be removed.
    for (auto &entry : std::filesystem::recursive_directory_iterator(
             baseNative, std::filesystem::directory_options::skip_permission_denied, ignored)) {
        if (entry.is_directory(ignored)) {
            chmod(entry.path().c_str(), 0755);
        }
    }
    // remove_all runs after the chmod loop because a locked folder's entries can only be removed
    // once it has been opened again.
    std::filesystem::remove_all(baseNative, ignored);
}

std::wstring ChooserThreaded::makeFolder(const std::string &relative) {
    std::string native = baseNative + "/" + relative;
    std::filesystem::create_directories(native);
    return platform::widePath(native.c_str());
}

void ChooserThreaded::openAt(const std::wstring &start) {
    // The buffer is written on the UI thread, where the chooser reads it. start must be shorter
    // than kPathCapacity so the terminator fits.
    ui.runOnUi([&] {
        std::fill(std::begin(path), std::end(path), filling);
        std::copy(start.begin(), start.end(), path);
        path[start.size()] = L'\0';
    });
    ui.click(load, 10, 10);
    ASSERT_NE(browser(), nullptr) << "the browser is up";
}

HWND ChooserThreaded::browser() {
    // Finds the browser by its window title, so this returns null once the browser has closed.
    return ui.call([] { return FindWindowW(nullptr, L"フォルダーの参照"); });
}

HWND ChooserThreaded::control(int id) {
    HWND dialog = browser();
    return ui.call([&] { return GetDlgItem(dialog, id); });
}

std::wstring ChooserThreaded::text(HWND window) {
    return ui.call([&] {
        wchar_t chars[kPathCapacity] = {};
        // Reads at most kPathCapacity - 1 characters plus the terminator.
        GetWindowTextW(window, chars, kPathCapacity);
        return std::wstring(chars);
    });
}

std::wstring ChooserThreaded::editText() { return text(control(platform::idPath)); }

std::wstring ChooserThreaded::messageText() { return text(control(platform::idMessage)); }

std::vector<std::wstring> ChooserThreaded::listed() {
    HWND list = control(platform::idList);
    return ui.call([&] {
        std::vector<std::wstring> names;
        auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            // The string is sized to LB_GETTEXTLEN, which excludes the terminator. LB_GETTEXT
            // writes its terminator into the string's own trailing null slot.
            std::wstring name(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)), L'\0');
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(name.data()));
            names.push_back(name);
        }
        return names;
    });
}

void ChooserThreaded::clickItem(int index) {
    HWND list = control(platform::idList);
    auto height =
        static_cast<int>(ui.call([&] { return SendMessageW(list, LB_GETITEMHEIGHT, 0, 0); }));
    auto top = static_cast<int>(ui.call([&] { return SendMessageW(list, LB_GETTOPINDEX, 0, 0); }));
    // The click lands in the middle of the item's row. For example, an item height of 16, top
    // index 0 and index 1 give y = 16 + 8 = 24. Only items scrolled into view can be hit.
    ui.click(list, 30, (index - top) * height + height / 2);
}

std::wstring ChooserThreaded::buffer() {
    return ui.call([&] { return std::wstring(path); });
}

bool ChooserThreaded::restUntouched() {
    return ui.call([&] {
        // Adding 1 skips the terminator, so only the characters after it are checked against the
        // filling.
        size_t end = std::wcslen(path) + 1;
        return std::all_of(path + end, std::end(path), [](wchar_t c) { return c == filling; });
    });
}
