#include "gui/press_gate.h"

#include <cmath>

namespace {

// A key's press while watched: one that comes up is no longer anyone's; one
// that goes down is the reader's only with the pointer on the reader.
void WatchKey(bool& not_ours, bool was_down, bool is_down, bool pointer_on_reader) {
    if (!is_down)
        not_ours = false;
    else if (!was_down)
        not_ours = !pointer_on_reader;
}

int Whole(float v) { return static_cast<int>(std::lround(v)); }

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
        // The first update after a watch: what went down before the watch
        // or off the reader is not its press.
        _before = _not_ours;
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

bool CPressGate::Watch(const CVector2& offset, const PressPoint& on_reader) {
    const uint32_t poll = gui::PollCount();
    if (_stepped && poll == _poll) return false;
    const gui::PressInputs in = gui::ReadPressInputs();
    const bool begins = !(_watching && poll == _poll + 1);
    if (begins) {
        // Whatever is down now went down unseen, and this poll's records may
        // hold the press that brought the reader in.
        _not_ours = in;
        _watched_press.reset();
    } else {
        WatchGoingDown(in, offset, on_reader);
    }
    _watching = true;
    _live = false;
    _carried_press.reset();
    _now = in;
    _poll = poll;
    _stepped = true;
    return begins;
}

void CPressGate::WatchGoingDown(const gui::PressInputs& in, const CVector2& offset, const PressPoint& on_reader) {
    const int dx = Whole(offset.x), dy = Whole(offset.y);
    for (MouseButtonEvent e : gui::LeftButtonEvents()) {
        _watched_press.reset();
        _not_ours.mouse = false;
        if (!e.down) continue;
        e.x -= dx;
        e.y -= dy;
        if (on_reader(e.x, e.y))
            _watched_press = e;
        else
            _not_ours.mouse = true;
    }
    IMouseController* mouse = gui::Mouse();
    const bool pointer_on = mouse && on_reader(mouse->GetX() - dx, mouse->GetY() - dy);
    WatchKey(_not_ours.enter, _now.enter, in.enter, pointer_on);
    WatchKey(_not_ours.joystick, _now.joystick, in.joystick, pointer_on);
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
