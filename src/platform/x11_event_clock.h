#pragma once
// The X server stamps every input event with its own millisecond clock as it
// happens; SDL passes the stamp on only in its window-system events and gives
// its own events the time they were read. This maps the server's stamps onto
// the program's tick clock, so a press made while the game was not reading
// (stopped, or busy with a long frame) keeps the time it happened.
//
// The server's clock is asked for by a round trip as the window opens and
// every few seconds after: a zero-length change of a property of the window's
// own, whose notice carries the server's time as it made the change, which
// lies between the ticks before the request and after the answer. Where no
// round trip was answered (no X server), the gap between a stamp and the tick
// its event was read at, the smallest seen, stands in for it.
#include <cstdint>
#include <deque>

struct SDL_SysWMmsg;
struct SDL_Window;

namespace plat {

class X11EventClock {
public:
    enum Kind { kNone, kButton, kKey };

    // Asks SDL for the window-system events that carry the stamps (on X only).
    static void Enable();
    // Asks the server of `window` for its clock (on X only). Waits a few
    // milliseconds at most: an answer that comes later arrives through `See`.
    void Sync(SDL_Window* window);
    // The same when the last round trip is a few seconds old.
    void SyncIfDue(SDL_Window* window);
    // A round trip sent at tick `sent` that found the server's clock at
    // `server` and was answered by tick `answered`.
    void RoundTrip(uint32_t sent, uint32_t server, uint32_t answered);
    // An X event that SDL passes on, read at tick `now`: its stamp waits for
    // the SDL event that SDL makes of it next.
    void See(const SDL_SysWMmsg& msg, uint32_t now);
    // The tick at which the X event behind the SDL event of that kind being
    // read happened; false when none waits (not on X, or an injected event).
    bool Take(Kind kind, uint32_t* tick);

private:
    // An event read at `now` happened at or before it: its stamp bounds the
    // offset from above.
    void SeeStamp(uint32_t stamp, uint32_t now);
    void Place();

    // The server's clock is the tick clock less the offset, which lies
    // between `_low` (known once a round trip was answered) and `_high`.
    uint32_t _low = 0, _high = 0;
    bool _low_known = false, _high_known = false;
    uint32_t _offset = 0;
    Kind _waiting = kNone;
    uint32_t _stamp = 0;
    // An answer came for the round trip sent at that tick.
    void Answered(uint32_t server, uint32_t now);

    // The round trip's own property; the ticks the unanswered round trips
    // were sent at, the oldest first (the server answers in order).
    unsigned long _atom = 0;
    std::deque<uint32_t> _sent;
    bool _synced = false;
    uint32_t _last_sync = 0;
};

}  // namespace plat
