#include "platform/x11_display.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include <unistd.h>

#include <X11/Xlib.h>

namespace plat {

namespace {

// Xlib's handlers are plain functions without a context: what they do is kept here.
struct DisplayLoss {
    std::function<void(const char*)> last_words;
    int exit_code = 1;
    // The watched window and its X window as last seen.
    SDL_Window* window = nullptr;
    XID x_window = 0;
    // The error handler before ours, which judges every other error.
    XErrorHandler previous = nullptr;
};

DisplayLoss& Loss() {
    static DisplayLoss loss;
    return loss;
}

[[noreturn]] void EndRun(const char* what) {
    DisplayLoss& loss = Loss();
    try {
        if (loss.last_words) loss.last_words(what);
    } catch (...) {
        // The process ends either way; the reason must not be lost with it.
        std::fprintf(stderr, "Error: %s.\n", what);
    }
    ::_exit(loss.exit_code);
}

[[noreturn]] int OnIoError(Display*) { EndRun("the connection to the display was lost"); }

// Runs inside Xlib, so it makes no request. These two errors name an id that
// does not exist: about the watched window, only another program can have
// destroyed it. The program's own requests about a window it destroyed itself
// (unwatched first), or about another resource, are not this handler's.
int OnXError(Display* display, XErrorEvent* error) {
    const DisplayLoss& loss = Loss();
    const bool window_gone = (error->error_code == BadWindow || error->error_code == BadDrawable) &&
                             loss.x_window != 0 && error->resourceid == loss.x_window;
    if (window_gone) EndRun("the game's window was destroyed by another program");
    return loss.previous ? loss.previous(display, error) : 0;
}

}  // namespace

bool IsX11Video() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

namespace {

bool X11Info(SDL_Window* window, SDL_SysWMinfo* info) {
    if (!window || !IsX11Video()) return false;
    SDL_VERSION(&info->version);
    return SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_X11;
}

}  // namespace

bool X11WindowSize(SDL_Window* window, int* width, int* height) {
    SDL_SysWMinfo info;
    if (!X11Info(window, &info)) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return false;
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

bool X11PlaceWindow(SDL_Window* window, int x, int y, int width, int height) {
    SDL_SysWMinfo info;
    if (!X11Info(window, &info) || width <= 0 || height <= 0) return false;
    XMoveResizeWindow(info.info.x11.display, info.info.x11.window, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    // Done before the size is asked for again.
    XSync(info.info.x11.display, False);
    return true;
}

void ExitOnDisplayLoss(std::function<void(const char*)> last_words, int exit_code) {
    DisplayLoss& loss = Loss();
    loss.last_words = std::move(last_words);
    loss.exit_code = exit_code;
    if (!IsX11Video()) return;
    XSetIOErrorHandler(OnIoError);
    // Installed once over SDL's handler, never over itself: it would call itself.
    const XErrorHandler previous = XSetErrorHandler(OnXError);
    if (previous != OnXError) loss.previous = previous;
}

void WatchWindow(SDL_Window* window) {
    DisplayLoss& loss = Loss();
    SDL_SysWMinfo info;
    loss.window = window;
    loss.x_window = X11Info(window, &info) ? info.info.x11.window : 0;
}

void UnwatchWindow(SDL_Window* window) {
    DisplayLoss& loss = Loss();
    if (loss.window != window) return;
    loss.window = nullptr;
    loss.x_window = 0;
}

}  // namespace plat
