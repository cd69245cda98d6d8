// Input keeps the time it happened, not the time the game read it: a button
// or key that the X server stamped is placed on the tick count by the gap
// between the server's stamps and the ticks its events were read at, the
// smallest seen; an event read late (the game stopped or busy) keeps its own
// stamp. Events without a stamp take SDL's.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>

#include "platform/system.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"
#include "platform/x11_event_clock.h"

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

}  // namespace
