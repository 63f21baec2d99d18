// Process entry: the screen, then the GUI entry of the program.
#include <cstdio>

#include "app/WinMain.h"
#include "platform/win32.h"

int main(int, char **) {
    if (!platform::initScreen()) {
        std::fprintf(stderr, "tindle: no display to show the window on: %s\n",
                     platform::screenError());
        return 1;
    }
    int exitCode = TindleWinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL);
    platform::shutdownScreen();
    return exitCode;
}
