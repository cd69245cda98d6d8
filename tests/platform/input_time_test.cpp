// Input keeps the time it happened, not the time the game read it: a button
// or key that the X server stamped is placed on the tick count by the
// server's clock, asked for by a round trip as the window opens, and bounded
// by the gaps between stamps and the ticks their events were read at; with no
// round trip answered, by the smallest gap seen. An event read late (the game
// stopped or busy) keeps its own stamp, the first of a run too, on a real X
// server of the test's own. Events without a stamp take SDL's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/system.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"
#include "platform/x11_event_clock.h"
#include "virtual_display.h"

namespace {

SDL_SysWMmsg XMessage(int type, uint32_t stamp) {
    SDL_SysWMmsg msg {};
    SDL_VERSION(&msg.version);
    msg.subsystem = SDL_SYSWM_X11;
    XEvent& e = msg.msg.x11.event;
    e.type = type;
    switch (type) {
        case ButtonPress:
        case ButtonRelease: e.xbutton.time = stamp; break;
        case KeyPress:
        case KeyRelease: e.xkey.time = stamp; break;
        case MotionNotify: e.xmotion.time = stamp; break;
        default: break;
    }
    return msg;
}

TEST(X11EventClockTest, AStampIsPlacedByTheSmallestGapSeenAndTakenOnceByItsKind) {
    plat::X11EventClock clock;
    uint32_t tick = 0;
    EXPECT_FALSE(clock.Take(plat::X11EventClock::kButton, &tick)) << "nothing seen";
    // Read at once: the server's clock is 4000 behind.
    clock.See(XMessage(MotionNotify, 1000), 5000);
    EXPECT_FALSE(clock.Take(plat::X11EventClock::kButton, &tick)) << "a motion stamps no button";
    // A press read 3 s late, as after the game was stopped, keeps its time.
    clock.See(XMessage(ButtonPress, 2000), 9000);
    EXPECT_FALSE(clock.Take(plat::X11EventClock::kKey, &tick));
    ASSERT_TRUE(clock.Take(plat::X11EventClock::kButton, &tick));
    EXPECT_EQ(tick, 6000u);
    EXPECT_FALSE(clock.Take(plat::X11EventClock::kButton, &tick)) << "taken once";
    // A quicker read shows the gap smaller; a later one leaves it.
    clock.See(XMessage(KeyPress, 3000), 6990);
    clock.See(XMessage(KeyRelease, 3100), 7500);
    ASSERT_TRUE(clock.Take(plat::X11EventClock::kKey, &tick));
    EXPECT_EQ(tick, 7090u);
    // The server's clock wraps round.
    plat::X11EventClock wrapping;
    wrapping.See(XMessage(ButtonRelease, 0xFFFFFFF0u), 100);
    ASSERT_TRUE(wrapping.Take(plat::X11EventClock::kButton, &tick));
    EXPECT_EQ(tick, 100u);
}

TEST(X11EventClockTest, ARoundTripPlacesTheServersClockBeforeAnyEventIsReadAtOnce) {
    using plat::X11EventClock;
    X11EventClock clock;
    uint32_t tick = 0;
    // Sent at 1000, answered at 1002: the server's clock read 500 in between.
    clock.RoundTrip(1000, 500, 1002);
    // The run's first press, read 600 ms late, keeps its time.
    clock.See(XMessage(ButtonPress, 600), 1701);
    ASSERT_TRUE(clock.Take(X11EventClock::kButton, &tick));
    EXPECT_EQ(tick, 1101u) << "the middle of the round trip";
    // A later round trip that took long narrows nothing; an event read at
    // once bounds the server's clock from its side.
    clock.RoundTrip(5000, 4500, 5090);
    clock.See(XMessage(MotionNotify, 700), 1201);
    clock.See(XMessage(KeyPress, 800), 1900);
    ASSERT_TRUE(clock.Take(X11EventClock::kKey, &tick));
    EXPECT_EQ(tick, 1300u);
    // A round trip that disagrees (the server started again, its clock anew)
    // starts afresh.
    clock.RoundTrip(9000, 10, 9004);
    clock.See(XMessage(ButtonRelease, 100), 9500);
    ASSERT_TRUE(clock.Take(X11EventClock::kButton, &tick));
    EXPECT_EQ(tick, 9092u);
    // An event read sooner than the round trip allowed is right: the tick
    // read bounds when it happened.
    clock.See(XMessage(ButtonPress, 200), 9185);
    ASSERT_TRUE(clock.Take(X11EventClock::kButton, &tick));
    EXPECT_EQ(tick, 9185u);
}

// Events read at once place the server's clock within a millisecond; a round
// trip answered late (the game busy) spans too much to place it by and is
// dropped, where its middle would put presses 200 ms early.
TEST(X11EventClockTest, ASlowRoundTripIsDroppedNotKept) {
    using plat::X11EventClock;
    X11EventClock clock;
    uint32_t tick = 0;
    clock.See(XMessage(MotionNotify, 1000), 5001);
    // Sent at 6000, the server's clock read late in its 400 ms.
    clock.RoundTrip(6000, 2390, 6400);
    clock.See(XMessage(ButtonPress, 3000), 7500);
    ASSERT_TRUE(clock.Take(X11EventClock::kButton, &tick));
    EXPECT_EQ(tick, 7001u);
}

// How long before `now` the tick count showed `tick` (it wraps round).
int Before(uint32_t now, uint32_t tick) { return static_cast<int32_t>(now - tick); }

class InputTimeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = plat::Window::Create("window", 800, 600, false);
        ASSERT_TRUE(window);
        // SDL passes X's events on only when asked; off X, pushed here.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        Drain();
    }
    void TearDown() override { SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE); }
    void Drain() {
        plat::Message m;
        while (window->PeekMessage(&m)) {}
    }
    static void PushX(int type, uint32_t stamp) {
        SDL_SysWMmsg msg = XMessage(type, stamp);
        SDL_Event e {};
        e.type = SDL_SYSWMEVENT;
        e.syswm.msg = &msg;
        SDL_PushEvent(&e);
    }
    static void PushButton(bool down) {
        SDL_Event e {};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = 10;
        e.button.y = 20;
        SDL_PushEvent(&e);
    }
    std::vector<plat::MouseEvent> Buttons() {
        std::vector<plat::MouseEvent> out;
        plat::MouseEvent r;
        while (window->ReadMouseEvent(&r))
            if (r.kind == plat::MouseEvent::Button) out.push_back(r);
        return out;
    }
    std::unique_ptr<plat::Window> window;
};

TEST_F(InputTimeWindowTest, AButtonOrKeyReadLateKeepsTheTimeTheServerStampedIt) {
    // The server's clock, read at once, then a press and its release that
    // happened 500 and 460 ms before they are read, and Enter 300 ms before.
    const uint32_t server_now = 777000;
    PushX(MotionNotify, server_now);
    Drain();
    const uint32_t now = plat::GetTickCount();
    PushX(ButtonPress, server_now - 500);
    PushButton(true);
    PushX(ButtonRelease, server_now - 460);
    PushButton(false);
    PushX(KeyPress, server_now - 300);
    SDL_Event key {};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_RETURN;
    SDL_PushEvent(&key);
    Drain();
    const std::vector<plat::MouseEvent> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    // The tick count moves on while the test runs: a few ms of slack.
    EXPECT_NEAR(Before(now, buttons[0].time), 500, 5);
    EXPECT_NEAR(Before(now, buttons[1].time), 460, 5);
    EXPECT_NEAR(Before(now, window->KeyDownTick(plat::VK_RETURN)), 300, 5);
    // Without a stamp, SDL's time of reading.
    PushButton(true);
    Drain();
    const std::vector<plat::MouseEvent> plain = Buttons();
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_NEAR(Before(plat::GetTickCount(), plain[0].time), 0, 5);
    PushButton(false);
    Drain();
}

// The server's clock read by a round trip on a connection of the test's
// own: stamped between the ticks `sent` and `answered`.
bool ReadServerClock(Display* display, uint32_t* sent, uint32_t* server, uint32_t* answered) {
    const ::Window w = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, w, PropertyChangeMask);
    const Atom atom = XInternAtom(display, "_TEST_SERVER_TIME", False);
    XSync(display, False);
    static const unsigned char kNothing = 0;
    *sent = plat::GetTickCount();
    XChangeProperty(display, w, atom, XA_INTEGER, 8, PropModeAppend, &kNothing, 0);
    XEvent e;
    XWindowEvent(display, w, PropertyChangeMask, &e);
    *answered = plat::GetTickCount();
    *server = static_cast<uint32_t>(e.xproperty.time);
    XDestroyWindow(display, w);
    return e.xproperty.atom == atom;
}

// In a process of its own: a window opened on a new X server, its first
// press read 300 ms after the server stamped it. 0 when the press kept its
// time, else what went wrong on standard error.
int FirstPressOnANewServer() {
    test_display::VirtualDisplay display;
    if (!display.Started()) return std::fputs("Xvfb did not start\n", stderr), 2;
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("DISPLAY", display.Name().c_str(), 1);
    int result = 0;
    {
        std::unique_ptr<plat::Window> window = plat::Window::Create("window", 320, 200, false);
        if (!window) return std::fprintf(stderr, "no window on %s: %s\n", display.Name().c_str(), SDL_GetError()), 3;
        Display* own = XOpenDisplay(display.Name().c_str());
        uint32_t sent = 0, server = 0, answered = 0;
        if (!own || !ReadServerClock(own, &sent, &server, &answered))
            return std::fputs("the server's clock could not be read\n", stderr), 4;
        XCloseDisplay(own);
        plat::Message m;
        while (window->PeekMessage(&m)) {}
        plat::Sleep(300);
        SDL_SysWMmsg msg = XMessage(ButtonPress, server);
        SDL_Event e {};
        e.type = SDL_SYSWMEVENT;
        e.syswm.msg = &msg;
        SDL_PushEvent(&e);
        e = SDL_Event {};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        SDL_PushEvent(&e);
        while (window->PeekMessage(&m)) {}
        plat::MouseEvent r;
        bool found = false;
        while (!found && window->ReadMouseEvent(&r)) found = r.kind == plat::MouseEvent::Button;
        // Both clocks count whole milliseconds: a few of slack.
        const int after_sent = Before(r.time, sent);
        const int before_answer = Before(answered, r.time);
        if (!found || after_sent < -3 || before_answer < -3) {
            std::fprintf(stderr, "the press stamped between ticks %u and %u was placed at %u (read at %u)\n", sent,
                         answered, r.time, plat::GetTickCount());
            result = 1;
        }
    }
    return result;
}

TEST(X11ServerClockTest, TheFirstPressOfARunReadLateKeepsItsTimeOnARealServer) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    // A process of its own, started afresh: SDL's video runs on the dummy
    // driver here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(FirstPressOnANewServer()), ::testing::ExitedWithCode(0), "");
}

// A clock's round trip sent while the test's own connection `own` holds the
// server for 3 ms, so that its answer comes late but within the sync's wait,
// then a press read 300 ms after the server stamped it. 0 when the sync
// waited for its answer and the press kept its time.
int PressAfterASyncAnsweredLate(plat::Window& window, Display* own) {
    // Whatever the server said to the window so far is read by it first.
    plat::Sleep(20);
    plat::Message m;
    while (window.PeekMessage(&m)) {}
    XGrabServer(own);
    XSync(own, False);
    std::thread release([own] {
        plat::Sleep(3);
        XUngrabServer(own);
        XFlush(own);
    });
    plat::X11EventClock clock;
    clock.Sync(window.Native());
    release.join();
    uint32_t sent = 0, server = 0, answered = 0;
    if (!ReadServerClock(own, &sent, &server, &answered))
        return std::fputs("the server's clock could not be read\n", stderr), 4;
    plat::Sleep(300);
    clock.See(XMessage(ButtonPress, server), plat::GetTickCount());
    uint32_t tick = 0;
    if (!clock.Take(plat::X11EventClock::kButton, &tick)) return std::fputs("the press was not seen\n", stderr), 5;
    // Placed by the middle of a round trip a few milliseconds long.
    if (Before(tick, sent) < -5 || Before(answered, tick) < -5) {
        std::fprintf(stderr, "the press stamped between ticks %u and %u was placed at %u\n", sent, answered, tick);
        return 1;
    }
    return 0;
}

// In a process of its own, on a server of its own. A loaded machine may keep
// the releasing thread asleep past the sync's wait, so a few tries are given;
// a sync that never waits misses in every one, as its answer cannot come
// before the grab ends.
int PressAfterASyncAnsweredLateInAFewTries() {
    test_display::VirtualDisplay display;
    if (!display.Started()) return std::fputs("Xvfb did not start\n", stderr), 2;
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("DISPLAY", display.Name().c_str(), 1);
    std::unique_ptr<plat::Window> window = plat::Window::Create("window", 320, 200, false);
    Display* own = XOpenDisplay(display.Name().c_str());
    if (!window || !own) return std::fputs("no window or no connection of the test's own\n", stderr), 3;
    int result = 1;
    for (int attempt = 0; attempt < 5 && result == 1; ++attempt) result = PressAfterASyncAnsweredLate(*window, own);
    XCloseDisplay(own);
    return result;
}

TEST(X11ServerClockTest, TheSyncWaitsForAnAnswerThatComesLate) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(PressAfterASyncAnsweredLateInAFewTries()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
