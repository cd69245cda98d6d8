#include "gui/press_gate.h"

namespace {

gui::PressInputs BothDown(const gui::PressInputs& a, const gui::PressInputs& b) {
    gui::PressInputs both;
    both.mouse = a.mouse && b.mouse;
    both.enter = a.enter && b.enter;
    both.joystick = a.joystick && b.joystick;
    return both;
}

}  // namespace

void CPressGate::Step() {
    const uint32_t poll = gui::PollCount();
    const gui::PressInputs in = gui::ReadPressInputs();
    const bool new_poll = !_stepped || poll != _poll;
    const bool follows = _stepped && poll == _poll + 1;
    if (new_poll) {
        _live = follows;
        _events_taken = false;
        _carried_press.reset();
    }
    if (new_poll && follows && _watching) {
        // The first update after a watch: only what was down before the
        // watch began went down unseen.
        _before = _down_before_watch;
        _carried_press = _watched_press;
    } else {
        // After a gap, whatever is down now went down unseen.
        _before = _live ? _now : in;
    }
    _watching = false;
    _watched_press.reset();
    _now = in;
    _poll = poll;
    _stepped = true;
}

void CPressGate::Watch() {
    const uint32_t poll = gui::PollCount();
    if (_stepped && poll == _poll) return;
    const gui::PressInputs in = gui::ReadPressInputs();
    if (_watching && poll == _poll + 1) {
        _down_before_watch = BothDown(_down_before_watch, in);
        for (const MouseButtonEvent& e : gui::LeftButtonEvents()) {
            if (e.down)
                _watched_press = e;
            else
                _watched_press.reset();
        }
    } else {
        // The watch begins: whatever is down now went down unseen, and this
        // poll's records may hold the press that brought the reader in.
        _down_before_watch = in;
        _watched_press.reset();
    }
    _watching = true;
    _live = false;
    _carried_press.reset();
    _now = in;
    _poll = poll;
    _stepped = true;
}

std::vector<MouseButtonEvent> CPressGate::TakeLeftButtonEvents() {
    if (!_live || _events_taken) return {};
    _events_taken = true;
    std::vector<MouseButtonEvent> events = gui::LeftButtonEvents();
    if (_carried_press) events.insert(events.begin(), *_carried_press);
    _carried_press.reset();
    return events;
}

bool CPressGate::AnyMouseButtonWentDown() const {
    if (!_live) return false;
    IMouseController* mouse = gui::Mouse();
    if (!mouse) return false;
    for (const MouseButtonEvent& e : mouse->GetButtonEvents())
        if (e.down) return true;
    return false;
}
