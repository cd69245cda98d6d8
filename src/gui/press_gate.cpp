#include "gui/press_gate.h"

#include <algorithm>
#include <cmath>

#include "platform/virtual_keys.h"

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

bool IsAway(const CVector2& offset) { return Whole(offset.x) != 0 || Whole(offset.y) != 0; }

// The record at the reader's own coordinates, as drawn `offset` away.
CPressGate::Record AtReader(const MouseButtonEvent& e, const CVector2& offset) {
    CPressGate::Record r {e, IsAway(offset)};
    r.event.x -= Whole(offset.x);
    r.event.y -= Whole(offset.y);
    return r;
}

}  // namespace

void CPressGate::Step(const PressPoint& on_reader) {
    const uint32_t poll = gui::PollCount();
    const gui::PressInputs in = gui::ReadPressInputs();
    const bool new_poll = !_stepped || poll != _poll;
    const bool follows = _stepped && poll == _poll + 1;
    // The first update after a watch: what went down before the watch or
    // off the reader is not its press.
    const bool after_watch = new_poll && follows && _watching;
    if (new_poll) {
        _live = follows;
        _events_taken = false;
        if (!after_watch) _carried.clear();
    }
    // After a gap, whatever is down now went down unseen; at a poll seen
    // already, nothing goes down again.
    const gui::PressInputs seen = _now;
    _before = after_watch ? _not_ours : (_live ? _now : in);
    _enter = kNoPress;
    _joystick = kNoPress;
    if (new_poll && _live) {
        _enter = KeyGoingDown(in.enter && !_before.enter, after_watch && seen.enter,
                              gui::KeyDownTick(plat::VK_RETURN), on_reader);
        _joystick =
            KeyGoingDown(in.joystick && !_before.joystick, after_watch && seen.joystick, gui::Now(), on_reader);
    }
    _watching = false;
    _now = in;
    _poll = poll;
    _stepped = true;
    if (new_poll) Shown(poll, CVector2(0, 0));
}

CPressGate::KeyPress CPressGate::KeyGoingDown(bool went_down, bool from_watch, uint32_t tick,
                                              const PressPoint& on_reader) const {
    if (!went_down) return kNoPress;
    // Pressed on the reader as drawn while it slid in.
    if (from_watch) return kAway;
    const std::optional<CVector2> at = ShownAt(tick);
    if (!at) return kNoPress;
    if (!IsAway(*at)) return kAtPlace;
    return PointerOnReader(tick, on_reader) ? kAway : kNoPress;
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
        _carried.clear();
    } else {
        WatchGoingDown(in, on_reader);
    }
    _watching = true;
    _live = false;
    _enter = kNoPress;
    _joystick = kNoPress;
    _now = in;
    _poll = poll;
    _stepped = true;
    Shown(poll, offset);
    return begins;
}

void CPressGate::WatchGoingDown(const gui::PressInputs& in, const PressPoint& on_reader) {
    for (const MouseButtonEvent& e : gui::LeftButtonEvents()) {
        const std::optional<CVector2> at = ShownAt(e.tick);
        const Record r = AtReader(e, at.value_or(CVector2(0, 0)));
        const bool on = at && on_reader(r.event.x, r.event.y);
        const bool click_kept = _carried.size() == 2;
        if (e.down) {
            _not_ours.mouse = !on;
            // A press on the reader takes the place of what was kept; one
            // elsewhere leaves a whole click on the reader as it is.
            if (on)
                _carried = {r};
            else if (!click_kept)
                _carried.clear();
        } else {
            _not_ours.mouse = false;
            // Released on the reader: a click. Released elsewhere: nothing.
            if (_carried.size() == 1 && on)
                _carried.push_back(r);
            else if (!click_kept)
                _carried.clear();
        }
    }
    WatchKey(_not_ours.enter, _now.enter, in.enter, PointerOnReader(gui::KeyDownTick(plat::VK_RETURN), on_reader));
    WatchKey(_not_ours.joystick, _now.joystick, in.joystick, PointerOnReader(gui::Now(), on_reader));
}

bool CPressGate::PointerOnReader(uint32_t tick, const PressPoint& on_reader) const {
    const std::optional<CVector2> at = ShownAt(tick);
    IMouseController* mouse = gui::Mouse();
    if (!at) return false;
    if (!on_reader) return true;
    return mouse && on_reader(mouse->GetX() - Whole(at->x), mouse->GetY() - Whole(at->y));
}

std::optional<CVector2> CPressGate::ShownAt(uint32_t tick) const {
    const uint32_t poll = gui::PollShownAt(tick);
    for (const Drawn& d : _drawn)
        if (d.valid && d.poll == poll) return d.offset;
    return std::nullopt;
}

void CPressGate::Shown(uint32_t poll, const CVector2& offset) {
    std::copy_backward(_drawn.begin(), _drawn.end() - 1, _drawn.end());
    _drawn.front() = Drawn {poll, offset, true};
}

std::vector<CPressGate::Record> CPressGate::TakeLeftButtonEvents() {
    if (!_live || _events_taken) return {};
    _events_taken = true;
    std::vector<Record> records;
    records.swap(_carried);
    for (const MouseButtonEvent& e : gui::LeftButtonEvents()) {
        const std::optional<CVector2> at = ShownAt(e.tick);
        // A press made while the frame on the screen did not show the reader
        // is none of its presses.
        if (!at && e.down) continue;
        records.push_back(AtReader(e, at.value_or(CVector2(0, 0))));
    }
    return records;
}

bool CPressGate::AnyMouseButtonWentDown() const {
    if (!_live) return false;
    IMouseController* mouse = gui::Mouse();
    if (!mouse) return false;
    for (const MouseButtonEvent& e : mouse->GetButtonEvents())
        if (e.down) return true;
    return false;
}
