// The X error handler that ends the game when another program destroys its
// window: an error that names the watched window as gone, BadWindow or
// BadDrawable alike, ends the run; every other error, about another id or of
// another kind, goes on unchanged to the handler that was there before.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>

#include "platform/window.h"
#include "platform/x11_display.h"
#include "virtual_display.h"

namespace {

constexpr int kEndedCode = 7;

struct ErrorCase {
    const char* name;
    unsigned char error_code;
    bool about_the_game_window;  // else about the root window
    bool ends;
};

// The handler that was there before ours: what reached it.
int g_passed_on = 0;
XErrorEvent g_passed {};

int PreviousHandler(Display*, XErrorEvent* error) {
    ++g_passed_on;
    g_passed = *error;
    return 0;
}

// In a process of its own, on a server of its own: a watched window, the
// handler installed over PreviousHandler and given one error. Ends with
// kEndedCode when the handler ends the run, else 0 when the error went on
// unchanged, or another code with what went wrong on standard error.
int HandleOneError(const ErrorCase& c) {
    test_display::VirtualDisplay display;
    if (!display.Started()) return std::fputs("Xvfb did not start\n", stderr), 2;
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("DISPLAY", display.Name().c_str(), 1);
    std::unique_ptr<plat::Window> window = plat::Window::Create("window", 320, 200, false);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window->Native(), &info) || info.subsystem != SDL_SYSWM_X11)
        return std::fprintf(stderr, "no X window on %s: %s\n", display.Name().c_str(), SDL_GetError()), 3;
    Display* x = info.info.x11.display;
    XSetErrorHandler(PreviousHandler);
    // An ended run runs no destructor: the server, which holds the test's
    // pipes too, goes with the last words.
    plat::ExitOnDisplayLoss(
        [&display](const char* what) {
            std::fprintf(stderr, "ended: %s\n", what);
            display.Kill();
        },
        kEndedCode);
    // Xlib hands out the installed handler only in exchange for another.
    const XErrorHandler handler = XSetErrorHandler(nullptr);
    XSetErrorHandler(handler);
    if (!handler || handler == PreviousHandler) return std::fputs("no handler of the game's own\n", stderr), 4;

    XErrorEvent error {};
    error.display = x;
    error.resourceid = c.about_the_game_window ? info.info.x11.window : DefaultRootWindow(x);
    error.error_code = c.error_code;
    error.serial = 42;
    handler(x, &error);
    if (g_passed_on != 1 || g_passed.resourceid != error.resourceid || g_passed.error_code != error.error_code ||
        g_passed.serial != error.serial) {
        std::fprintf(stderr, "the error reached the previous handler %d times\n", g_passed_on);
        return 1;
    }
    return 0;
}

TEST(X11ErrorHandlerTest, OnlyTheGameWindowGoneEndsTheRunAndEveryOtherErrorGoesOn) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    const ErrorCase cases[] = {
        {"BadWindow about the game's window", BadWindow, true, true},
        {"BadDrawable about the game's window", BadDrawable, true, true},
        {"BadWindow about another window", BadWindow, false, false},
        {"BadMatch about the game's window", BadMatch, true, false},
    };
    // Each in a process started afresh: SDL's video runs on the dummy driver
    // here, and an ended run ends its process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(std::_Exit(HandleOneError(c)), ::testing::ExitedWithCode(c.ends ? kEndedCode : 0),
                    c.ends ? "ended: the game's window was destroyed by another program" : "");
    }
}

}  // namespace
