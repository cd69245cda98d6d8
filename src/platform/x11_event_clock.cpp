#include "platform/x11_event_clock.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>

#include "platform/x11_display.h"

namespace plat {

namespace {

// The stamp of an X input event and the kind of SDL event made of it (none
// for a motion, whose stamp only tells the clocks apart); false for others.
bool StampOf(const XEvent& e, uint32_t* stamp, X11EventClock::Kind* kind) {
    switch (e.type) {
        case ButtonPress:
        case ButtonRelease:
            *stamp = static_cast<uint32_t>(e.xbutton.time);
            *kind = X11EventClock::kButton;
            return true;
        case KeyPress:
        case KeyRelease:
            *stamp = static_cast<uint32_t>(e.xkey.time);
            *kind = X11EventClock::kKey;
            return true;
        case MotionNotify:
            *stamp = static_cast<uint32_t>(e.xmotion.time);
            *kind = X11EventClock::kNone;
            return true;
        default:
            return false;
    }
}

}  // namespace

void X11EventClock::Enable() {
    if (IsX11Video()) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void X11EventClock::See(const SDL_SysWMmsg& msg, uint32_t now) {
    if (msg.subsystem != SDL_SYSWM_X11) return;
    uint32_t stamp = 0;
    Kind kind = kNone;
    if (!StampOf(msg.msg.x11.event, &stamp, &kind)) return;
    // An event read at once shows the two clocks' difference; one read late
    // (the game stopped or busy) a larger one, which is not taken.
    const uint32_t gap = now - stamp;
    if (!_offset_known || static_cast<int32_t>(gap - _offset) < 0) {
        _offset = gap;
        _offset_known = true;
    }
    _waiting = kind;
    _stamp = stamp;
}

bool X11EventClock::Take(Kind kind, uint32_t* tick) {
    if (kind == kNone || _waiting != kind) return false;
    _waiting = kNone;
    *tick = _stamp + _offset;
    return true;
}

}  // namespace plat
