#pragma once
// Which presses an input reader (a control, a dialog) may take at this poll.
// A press counts only when its input goes down on the reader as it is drawn
// at that poll, either updating poll after poll or watched while its panel
// slides in: an input already down when the reader appears (the click that
// closed the screen before, Enter that confirmed the dialog before), or one
// that went down on bare screen or on something else, is taken by nothing
// until it is released and pressed again, whatever moves under it meanwhile.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/mouse_controller_interface.h"
#include "engine/vector2.h"
#include "gui/gui_services.h"

class CPressGate {
public:
    // Whether a point, in the reader's own (settled) coordinates, takes its press.
    using PressPoint = std::function<bool(int x, int y)>;

    // Once per update, before any input is read.
    void Step();
    // Once per poll while the reader is drawn on its way in but not yet
    // updated (its panel sliding in), `offset` away from its settled place.
    // A press that goes down meanwhile, after the first watched poll, counts
    // only where it goes down on the reader as drawn (a key: with the pointer
    // there); one still down when the updates begin counts as going down at
    // the first update, a left-button press handed out first, at the point of
    // the reader it went down on. One released within the watch is dropped.
    // True when this poll begins a showing (the reader saw no poll just before).
    bool Watch(const CVector2& offset, const PressPoint& on_reader);
    // This update follows one at the previous poll (or repeats one at this
    // poll), or a watch at the previous poll: the reader saw every input since.
    // Not live, this update begins a showing.
    bool IsLive() const { return _live; }
    // The left button's records of this poll, in order; none when not live,
    // and none when already taken at this poll (a press counts once).
    std::vector<MouseButtonEvent> TakeLeftButtonEvents();
    // Some mouse button went down at this poll while live.
    bool AnyMouseButtonWentDown() const;
    bool EnterWentDown() const { return _live && _now.enter && !_before.enter; }
    bool JoystickWentDown() const { return _live && _now.joystick && !_before.joystick; }
    // The press inputs down at this update.
    const gui::PressInputs& Inputs() const { return _now; }

private:
    // A watched poll after the first: what went down, and where.
    void WatchGoingDown(const gui::PressInputs& in, const CVector2& offset, const PressPoint& on_reader);

    uint32_t _poll = 0;
    bool _stepped = false;   // some poll was seen, updated or watched
    bool _watching = false;  // the last poll seen was watched
    bool _live = false;
    bool _events_taken = false;
    gui::PressInputs _now, _before;
    // While watched: the inputs down that are not the reader's press (down
    // before the watch began, or gone down off the reader as drawn).
    gui::PressInputs _not_ours;
    // While watched: the left button's last press on the reader, not released
    // since, at the reader's own coordinates.
    std::optional<MouseButtonEvent> _watched_press;
    // At the first update after a watch: that press, handed out first.
    std::optional<MouseButtonEvent> _carried_press;
};
