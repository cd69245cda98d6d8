#include "platform/x11_event_clock.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <poll.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/system.h"
#include "platform/x11_display.h"

namespace plat {

namespace {

// A round trip waits this long for its answer at most: the game's frame goes
// on, and a late answer still arrives with the window's events.
constexpr uint32_t kAnswerWaitMs = 10;
// How often the server's clock is asked for again.
constexpr uint32_t kSyncPeriodMs = 2000;
// A round trip answered later than this says too little to place the clock by.
constexpr uint32_t kMaxRoundTripMs = 100;
// With this many round trips unanswered, no more is sent: a server that
// answers nothing is not asked forever.
constexpr size_t kMaxUnanswered = 8;

// Ticks wrap: the difference tells which comes first.
bool Earlier(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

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

bool XWindowOf(SDL_Window* window, Display** display, ::Window* x_window) {
    if (!window || !IsX11Video()) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    *display = info.info.x11.display;
    *x_window = info.info.x11.window;
    return true;
}

// The notice of a change of that property of that window.
struct Notice {
    ::Window window;
    Atom atom;
};

Bool IsNotice(Display*, XEvent* e, XPointer arg) {
    const Notice& n = *reinterpret_cast<const Notice*>(arg);
    return e->type == PropertyNotify && e->xproperty.window == n.window && e->xproperty.atom == n.atom;
}

}  // namespace

void X11EventClock::Enable() {
    if (IsX11Video()) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void X11EventClock::SyncIfDue(SDL_Window* window) {
    if (!_synced || GetTickCount() - _last_sync >= kSyncPeriodMs) Sync(window);
}

void X11EventClock::Sync(SDL_Window* window) {
    _synced = true;
    _last_sync = GetTickCount();
    Display* display = nullptr;
    ::Window x_window = 0;
    if (!XWindowOf(window, &display, &x_window)) return;
    if (_atom == 0) _atom = XInternAtom(display, "_VOVARO_SERVER_TIME", False);
    if (_sent.size() >= kMaxUnanswered) return;
    // Appending nothing changes nothing, but the server still tells of the
    // change, stamped with its clock at that moment.
    static const unsigned char kNothing = 0;
    const uint32_t sent = GetTickCount();
    XChangeProperty(display, x_window, _atom, XA_INTEGER, 8, PropModeAppend, &kNothing, 0);
    XFlush(display);
    _sent.push_back(sent);
    Notice notice {x_window, static_cast<Atom>(_atom)};
    XEvent e;
    for (;;) {
        // Taken off the queue here, so SDL never sees them.
        while (XCheckIfEvent(display, &e, IsNotice, reinterpret_cast<XPointer>(&notice)))
            Answered(static_cast<uint32_t>(e.xproperty.time), GetTickCount());
        const uint32_t waited = GetTickCount() - sent;
        if (_sent.empty() || waited >= kAnswerWaitMs) return;
        pollfd p {ConnectionNumber(display), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(kAnswerWaitMs - waited));
    }
}

void X11EventClock::Answered(uint32_t server, uint32_t now) {
    if (_sent.empty()) return;
    const uint32_t sent = _sent.front();
    _sent.pop_front();
    RoundTrip(sent, server, now);
}

void X11EventClock::RoundTrip(uint32_t sent, uint32_t server, uint32_t answered) {
    if (answered - sent > kMaxRoundTripMs) return;
    // Both clocks count whole milliseconds: a millisecond of slack each way.
    const uint32_t low = sent - server - 1;
    const uint32_t high = answered - server + 1;
    // Bounds that disagree with this answer are out of date (the server
    // restarted, a clock was set): it starts them afresh.
    const bool agrees = (!_low_known || !Earlier(high, _low)) && (!_high_known || !Earlier(_high, low));
    if (!agrees) _low_known = _high_known = false;
    if (!_low_known || Earlier(_low, low)) _low = low;
    if (!_high_known || Earlier(high, _high)) _high = high;
    _low_known = _high_known = true;
    Place();
}

void X11EventClock::SeeStamp(uint32_t stamp, uint32_t now) {
    const uint32_t gap = now - stamp;
    if (!_high_known || Earlier(gap, _high)) _high = gap;
    _high_known = true;
    // An event read before the round trip said it could be: the event is right.
    if (_low_known && Earlier(_high, _low)) _low = _high;
    Place();
}

void X11EventClock::Place() {
    // Between the bounds, the middle errs least; with no round trip answered,
    // only the upper bound is known (an event read at once shows the offset,
    // one read late a larger one).
    _offset = _low_known ? _low + (_high - _low) / 2 : _high;
}

void X11EventClock::See(const SDL_SysWMmsg& msg, uint32_t now) {
    if (msg.subsystem != SDL_SYSWM_X11) return;
    const XEvent& e = msg.msg.x11.event;
    if (e.type == PropertyNotify && _atom != 0 && e.xproperty.atom == _atom) {
        // A round trip answered after its wait.
        Answered(static_cast<uint32_t>(e.xproperty.time), now);
        return;
    }
    uint32_t stamp = 0;
    Kind kind = kNone;
    if (!StampOf(e, &stamp, &kind)) return;
    SeeStamp(stamp, now);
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
