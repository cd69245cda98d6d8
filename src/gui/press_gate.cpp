#include "gui/press_gate.h"

void CPressGate::Step() {
    const uint32_t poll = gui::PollCount();
    const gui::PressInputs in = gui::ReadPressInputs();
    if (!_stepped || poll != _poll) {
        _live = _stepped && poll == _poll + 1;
        _events_taken = false;
    }
    // After a gap, whatever is down now went down unseen.
    _before = _live ? _now : in;
    _now = in;
    _poll = poll;
    _stepped = true;
}

std::vector<MouseButtonEvent> CPressGate::TakeLeftButtonEvents() {
    if (!_live || _events_taken) return {};
    _events_taken = true;
    return gui::LeftButtonEvents();
}

bool CPressGate::AnyMouseButtonWentDown() const {
    if (!_live) return false;
    IMouseController* mouse = gui::Mouse();
    if (!mouse) return false;
    for (const MouseButtonEvent& e : mouse->GetButtonEvents())
        if (e.down) return true;
    return false;
}
