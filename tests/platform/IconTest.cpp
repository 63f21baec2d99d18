// The program's icon, resource 102: built into the program and shown on its windows.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/sdl/ScreenWindow.h"
#include "tests/platform/TestWindows.h"

namespace {

constexpr WORD programIcon = 102;

struct Rgba {
    Uint8 r, g, b, a;
};

Rgba pixelOf(SDL_Surface *image, int x, int y) {
    Uint32 value = 0;
    SDL_LockSurface(image);
    auto *row = static_cast<Uint8 *>(image->pixels) + y * image->pitch;
    std::memcpy(&value, row + x * image->format->BytesPerPixel, image->format->BytesPerPixel);
    SDL_UnlockSurface(image);
    Rgba c{};
    SDL_GetRGBA(value, image->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

} // namespace

TEST(Icons, ResourceIconIsAnOrangeLevelPictureOnADarkRoundedSquareAtTwoSizes) {
    HICON icon = LoadIconW(reinterpret_cast<HINSTANCE>(1), MAKEINTRESOURCEW(programIcon));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(programIcon)), icon);
    // A resource the program does not have is an error; system icons are there without one.
    EXPECT_EQ(LoadIconW(reinterpret_cast<HINSTANCE>(1), MAKEINTRESOURCEW(101)), nullptr);
    EXPECT_NE(LoadIconW(nullptr, IDI_APPLICATION), nullptr);
    EXPECT_EQ(platform::iconSurface(LoadIconW(nullptr, IDI_APPLICATION), 48), nullptr);

    for (int size : {48, 256}) {
        SDL_Surface *image = platform::iconSurface(icon, size);
        ASSERT_NE(image, nullptr) << size;
        EXPECT_EQ(image->w, size);
        EXPECT_EQ(image->h, size);
        // Rounded corners are transparent; the square is dark; the middle bar is orange.
        EXPECT_EQ(pixelOf(image, 0, 0).a, 0) << size;
        Rgba face = pixelOf(image, size / 10, size / 2);
        EXPECT_EQ(face.a, 255);
        EXPECT_LT(face.r + face.g + face.b, 3 * 80) << size;
        Rgba bar = pixelOf(image, size / 2, size / 2);
        EXPECT_GT(bar.r, 200) << size;
        EXPECT_GT(bar.g, 90) << size;
        EXPECT_LT(bar.b, 90) << size;
        SDL_FreeSurface(image);
    }
}

TEST(IconsThreaded, AWindowWhoseClassHasTheIconShowsItOnItsScreenWindow) {
    ScreenHarness ui;
    ASSERT_TRUE(ui.ok()) << ui.error();
    HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(programIcon));
    HWND window = ui.call([&] {
        WNDCLASSW cls = {};
        cls.style = CS_BYTEALIGNWINDOW;
        cls.lpfnWndProc = DefWindowProcW;
        cls.hIcon = icon;
        cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        cls.hbrBackground =
            reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
        cls.lpszClassName = L"mainWClass";
        RegisterClassW(&cls);
        HWND w = CreateWindowExW(WS_EX_ACCEPTFILES, L"mainWClass", L"Pellory - Tindle Ver.1.0.0.2",
                                 WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
                                 CW_USEDEFAULT, 500, 560, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(w, SW_SHOWNORMAL);
        return w;
    });
    ui.sync();
    HICON shown = ui.call([&] {
        platform::WindowsLock lock;
        return platform::screenData(*platform::lookupWindow(window)).icon;
    });
    EXPECT_EQ(shown, icon);
    ui.runOnUi([&] {
        DestroyWindow(window);
        UnregisterClassW(L"mainWClass", nullptr);
    });
}
