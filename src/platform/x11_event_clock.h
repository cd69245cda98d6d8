#pragma once
// The X server stamps every input event with its own millisecond clock as it
// happens; SDL passes the stamp on only in its window-system events and gives
// its own events the time they were read. This maps the server's stamps onto
// the program's tick clock, so a press made while the game was not reading
// (stopped, or busy with a long frame) keeps the time it happened.
#include <cstdint>

struct SDL_SysWMmsg;

namespace plat {

class X11EventClock {
public:
    enum Kind { kNone, kButton, kKey };

    // Asks SDL for the window-system events that carry the stamps (on X only).
    static void Enable();
    // An X event that SDL passes on, read at tick `now`: its stamp waits for
    // the SDL event that SDL makes of it next.
    void See(const SDL_SysWMmsg& msg, uint32_t now);
    // The tick at which the X event behind the SDL event of that kind being
    // read happened; false when none waits (not on X, or an injected event).
    bool Take(Kind kind, uint32_t* tick);

private:
    // The server's clock is the tick clock less this: the smallest gap seen
    // between a stamp and the tick its event was read at.
    uint32_t _offset = 0;
    bool _offset_known = false;
    Kind _waiting = kNone;
    uint32_t _stamp = 0;
};

}  // namespace plat
